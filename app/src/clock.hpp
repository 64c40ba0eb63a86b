#pragma once

#include <chrono>

namespace kavex::app {

/// The runtime's own timers run on this clock. Only the engine is given the wall clock.
using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

}  // namespace kavex::app
