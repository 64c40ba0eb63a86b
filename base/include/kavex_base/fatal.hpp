#pragma once

#include <string_view>

namespace kavex {

/// Ends the process over a broken invariant. Never for bad input, which is a value.
[[noreturn]] void fatal(std::string_view message);

/// `invariant` says what should have held.
inline void ensure(bool holds, std::string_view invariant) {
    if (!holds) fatal(invariant);
}

}  // namespace kavex
