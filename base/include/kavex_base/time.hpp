#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "kavex_base/saturating.hpp"

namespace kavex {

using namespace std::chrono_literals;

/// Milliseconds since 1970, as messages and records carry them. One from the phone may have any value,
/// so compute with the functions below, never with + and -.
using Timestamp = std::int64_t;
using Duration = std::chrono::milliseconds;

/// The wall clock; 0 when it reads earlier than 1970. Pure logic is handed the time instead.
Timestamp now_ms();

constexpr Timestamp after(Timestamp time, Duration wait) {
    return saturating_add(time, wait.count());
}

constexpr Timestamp before(Timestamp time, Duration wait) {
    return saturating_sub(time, wait.count());
}

/// Zero when the clock has been set back to before `since`.
constexpr Duration elapsed(Timestamp since, Timestamp now) {
    return Duration{std::max<Timestamp>(saturating_sub(now, since), 0)};
}

/// How far two times lie from each other, whichever is the later.
constexpr Duration apart(Timestamp a, Timestamp b) {
    return elapsed(std::min(a, b), std::max(a, b));
}

}  // namespace kavex
