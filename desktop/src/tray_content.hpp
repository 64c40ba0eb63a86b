#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavex_desktop/tray.hpp"

#include "state.hpp"

/// What the tray shows for a given state.
namespace kavex::desktop {

std::vector<Entry> menu_for(const State& state);
std::string tooltip_for(const State& state);
TrayIcon icon_for(const State& state);

/// The time of an answered call, or else the count of what is pending.
std::optional<MenuTitle> title_for(const State& state, Timestamp now);

}  // namespace kavex::desktop
