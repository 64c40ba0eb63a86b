/*
 * Shows, places and hides the panel, and tells the pages each time it appears or goes. It tracks
 * whether a ring brought the panel up, so that the end of the ring can tell its own panel from one
 * the user opened.
 */
#include "panel.hpp"

#include <utility>

#include "logger.hpp"
#include "placement.hpp"

namespace kavex::desktop {

void Panel::toggle(std::optional<Point> click) {
    if (visible_) return hide("toggle");
    // With a blur at 1000 ms, a click at 1100 ms is ignored and one at 1300 ms opens the panel.
    if (last_blur_ && loop_.steady_clock() - *last_blur_ < blur_grace) return;
    // Pixels become the screens' logical units: at scale 2, x = 2880 becomes 1440. Without a click
    // the last known place stays in use.
    if (click) tray_rect_ = Rect{click->x / screens_.scale(), click->y / screens_.scale(), 1, 1};
    show_interactive();
}

bool Panel::show_interactive() {
    if (!window_) return false;
    ring_held_ = false;
    show(WebWindow::Keyboard::Take);
    panel_logger.info("panel: opened");
    return true;
}

bool Panel::show_for_ring() {
    if (!window_) return false;
    // Must be read before show() sets visible_: a panel that was already open is not the ring's to
    // close.
    ring_held_ = !visible_;
    show(WebWindow::Keyboard::Leave);
    panel_logger.info("panel: ring shown");
    return true;
}

void Panel::hide(std::string_view reason) {
    if (!std::exchange(visible_, false)) return;
    ring_held_ = false;
    // Only show() sets visible_, and its callers have checked the window, so window_ is not null
    // here.
    window_->hide();
    pages_.emit({{"ev", "panel_hidden"}});
    panel_logger.info("panel: closed ({})", reason);
}

void Panel::resize(double height) {
    if (!window_) return;
    const Rect frame = panel_frame(tray_rect_, screens_.work_areas(), height);
    // Keeps the fitted height, which show() uses to place the panel again after the icon or the
    // screens have moved.
    height_ = frame.h;
    window_->set_frame(frame);
}

void Panel::lost_keyboard() {
    if (!visible_) return;
    if (state_.ringing_in()) {
        // While a call rings the panel stays up without the keyboard, and the end of the ring may
        // now put it away.
        ring_held_ = true;
    } else {
        last_blur_ = loop_.steady_clock();
        hide("blur");
    }
}

void Panel::show(WebWindow::Keyboard keyboard) {
    resize(height_);
    visible_ = true;
    window_->show(keyboard);
    pages_.emit({{"ev", "panel_shown"},
                 {"ring", keyboard == WebWindow::Keyboard::Leave},
                 {"reduce_transparency", screens_.reduce_transparency()}});
}

}  // namespace kavex::desktop
