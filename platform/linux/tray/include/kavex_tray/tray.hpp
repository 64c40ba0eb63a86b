#pragma once

#include <memory>
#include <span>
#include <string>

#include "kavex_desktop/asset.hpp"
#include "kavex_desktop/tray.hpp"

namespace kavex::platform {

/// A StatusNotifierItem with a dbusmenu. `pictures` are PNG files in the order of `TrayIcon`.
/// The protocol carries no drags, so this back end never calls the `drag` and `drop` handlers.
std::unique_ptr<desktop::Tray> make_tray(std::string app_id, std::span<const desktop::Asset> pictures);

}  // namespace kavex::platform
