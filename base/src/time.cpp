/*
 * Gives the system clock's time in milliseconds since 1970, or 0 if the clock is set earlier.
 */
#include "kavex_base/time.hpp"

namespace kavex {

Timestamp now_ms() {
    const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
    return std::max<Timestamp>(std::chrono::duration_cast<Duration>(since_1970).count(), 0);
}

}  // namespace kavex
