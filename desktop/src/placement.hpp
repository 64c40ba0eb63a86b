#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "kavex_desktop/services.hpp"

/// Where the panel goes. A screen here is always a work area: the bar with the icon lies just outside it.
namespace kavex::desktop {

/// The screen that `point` is on or whose bar it is in, or else the nearest; without a point, the first.
std::optional<std::size_t> pick_monitor_index(std::optional<Point> point, std::span<const Rect> screens);

/// The top left corner: under the icon as far as the screen allows, which puts it above a bar at the
/// bottom. Without an icon, the screen's top right.
Point place_panel(const std::optional<Rect>& tray, const Rect& screen, double width, double height);

/// The frame for a page that wants to be `height` high.
Rect panel_frame(const std::optional<Rect>& tray, std::span<const Rect> screens, double height);

}  // namespace kavex::desktop
