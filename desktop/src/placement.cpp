/*
 * Computes the panel's frame in three steps: choose a screen from the icon's centre, fit the
 * height to that screen, then place the corner. The order matters, since the height limit depends
 * on the screen and the lowest allowed corner depends on the height.
 */
#include "placement.hpp"

#include <algorithm>
#include <cmath>

#include "kavex_desktop/web_window.hpp"

namespace kavex::desktop {
namespace {

constexpr double min_height = 160;
constexpr double max_height = 580;
constexpr double margin = 8;
constexpr double gap = 6;  // between the bar and the panel
constexpr double max_bar_thickness = 64;
constexpr Rect fallback_screen{0, 28, 1440, 872};

Point centre_of(const Rect& rect) {
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Measures to the nearest point of the rectangle, so a point inside it gives 0.
double distance_outside(Point point, const Rect& rect) {
    return distance(
        point, {std::clamp(point.x, rect.x, rect.x + rect.w), std::clamp(point.y, rect.y, rect.y + rect.h)});
}

double fit_height(double wanted, const Rect& screen) {
    // NaN and infinity stop here, as clamping can't turn NaN into a usable height.
    if (!std::isfinite(wanted)) return min_height;
    const double room = screen.h > 0 ? screen.h - 2 * margin - gap : max_height;
    // A screen 400 high leaves 400 - 16 - 6 = 378. One 100 high leaves 78, which the inner clamp
    // lifts to 160: std::clamp needs its upper bound to be no lower than the first.
    return std::clamp(std::ceil(wanted), min_height, std::clamp(room, min_height, max_height));
}

}  // namespace

std::optional<std::size_t> pick_monitor_index(std::optional<Point> point, std::span<const Rect> screens) {
    if (screens.empty()) return std::nullopt;
    if (!point) return 0;

    const auto to_edge = [&](const Rect& screen) { return distance_outside(*point, screen); };
    const auto to_centre = [&](const Rect& screen) { return distance(*point, centre_of(screen)); };
    auto screen = std::ranges::min_element(screens, {}, to_edge);
    // A point in a bar lies outside the work areas but close to one: (700, 14) is 14 from a screen
    // that starts at y = 28, so that screen is kept. Beyond 64 the nearest centre decides instead.
    // On a tie the earlier screen wins.
    if (to_edge(*screen) > max_bar_thickness) screen = std::ranges::min_element(screens, {}, to_centre);
    return screen - screens.begin();
}

Point place_panel(const std::optional<Rect>& tray, const Rect& screen, double width, double height) {
    const double left = screen.x + margin;
    // A panel too wide for the screen would put right before left; max() then pins it to the left
    // margin, and bottom works likewise.
    const double right = std::max(screen.x + screen.w - width - margin, left);
    const double top = screen.y + gap;
    const double bottom = std::max(screen.y + screen.h - height - margin, top);
    const Point wanted =
        tray ? Point{centre_of(*tray).x - width / 2, tray->y + tray->h + gap} : Point{right, top};
    // On a screen {0, 28, 1440, 872}, a 360 by 500 panel for an icon at {1200, 10, 1, 1} wants
    // (1020.5, 17). The limits are 8 to 1072 and 34 to 392, so it lands at (1021, 34).
    return {std::round(std::clamp(wanted.x, left, right)), std::round(std::clamp(wanted.y, top, bottom))};
}

Rect panel_frame(const std::optional<Rect>& tray, std::span<const Rect> screens, double height) {
    const auto index = pick_monitor_index(tray ? std::optional{centre_of(*tray)} : std::nullopt, screens);
    const Rect& screen = index ? screens[*index] : fallback_screen;
    const double fitted = fit_height(height, screen);
    const Point corner = place_panel(tray, screen, panel_layout.width, fitted);
    return {corner.x, corner.y, panel_layout.width, fitted};
}

}  // namespace kavex::desktop
