/*
 * Names the log targets for the app and its storage.
 */
#pragma once

#include "kavex_base/log.hpp"

namespace kavex::app {

inline constexpr Logger app_log{"kavex_app"};
inline constexpr Logger storage_log{"kavex_app::storage"};

}  // namespace kavex::app
