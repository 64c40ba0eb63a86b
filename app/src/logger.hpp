/*
 * Defines the app's logger and one for its storage.
 */
#pragma once

#include "kavex_base/log.hpp"

namespace kavex::app {

inline constexpr Logger logger{"kavex_app"};
inline constexpr Logger storage_logger{"kavex_app::storage"};

}  // namespace kavex::app
