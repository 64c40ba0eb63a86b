/*
 * Names the log sources, so that panel, ring and update messages can be told apart.
 */
#pragma once

#include "kavex_base/log.hpp"

namespace kavex::desktop {

inline constexpr Logger logger{"kavex_desktop"};
inline constexpr Logger panel_logger{"kavex_desktop::panel"};
inline constexpr Logger ring_logger{"kavex_desktop::ring"};
inline constexpr Logger update_logger{"kavex_desktop::update"};

}  // namespace kavex::desktop
