/*
 * Derives the tray's menu, tooltip, icon and title and the dock's badge from the shared state. A
 * refresh computes each wanted value anew and calls the tray or the dock only where it differs
 * from the one last sent. The title can be refreshed alone, because it also depends on the wall
 * clock.
 */
#include "indicators.hpp"

#include <array>
#include <utility>

#include "logger.hpp"
#include "tray_content.hpp"
#include "update_value.hpp"

namespace kavex::desktop {
namespace {

std::string_view name_of(TrayIcon icon) {
    // The words follow the order of TrayIcon's enumerators; at() throws for a value beyond the
    // fourth.
    return std::array{"connected", "disconnected", "alert", "call"}.at(std::to_underlying(icon));
}

}  // namespace

void Indicators::refresh() {
    if (update_value(menu_, menu_for(state_))) tray_.set_menu(menu_);
    if (update_value(tooltip_, tooltip_for(state_))) tray_.set_tooltip(tooltip_);
    if (update_value(icon_, icon_for(state_))) {
        tray_.set_icon(*icon_);
        logger.info("tray: icon={}", name_of(*icon_));
    }
    refresh_title();
    refresh_badge();
}

void Indicators::refresh_title() {
    if (!update_value(title_, title_for(state_, loop_.wall_clock()))) return;
    if (title_ && title_->is_count) logger.info("tray: number {}", title_->text);
    tray_.set_title(title_);
}

void Indicators::refresh_badge() {
    if (state_.menu_bar_only) {
        badge_.reset();  // so that it is set again when our icon returns to the dock
    } else if (update_value(badge_, state_.pending())) {
        dock_.set_badge(*badge_);
        logger.info("dock: number {}", *badge_);
    }
}

}  // namespace kavex::desktop
