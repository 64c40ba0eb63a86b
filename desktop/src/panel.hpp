#pragma once

#include <optional>
#include <string_view>

#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/services.hpp"
#include "kavex_desktop/web_window.hpp"

#include "pages.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// The small page that drops from the tray icon, and that comes up by itself for a call.
class Panel {
public:
    /// Without a `window` it never shows.
    Panel(WebWindow* window, const State& state, const Pages& pages, const Screens& screens,
          const MainLoop& loop)
        : window_(window), state_(state), pages_(pages), screens_(screens), loop_(loop) {}

    /// A click on the icon, in pixels.
    void toggle(std::optional<Point> click);

    /// Shows it with the keyboard. False when there is no panel.
    bool show_interactive();
    /// Shows it and leaves the keyboard where it is. False when there is no panel.
    bool show_for_ring();
    /// The `reason` is for the log.
    void hide(std::string_view reason);

    void resize(double height);
    void lost_keyboard();

    [[nodiscard]] bool has_keyboard() const { return visible_ && window_->focused(); }

    /// Whether it is up only because a call rings.
    [[nodiscard]] bool ring_held() const { return ring_held_; }
    void release_ring() { ring_held_ = false; }

private:
    /// A click on the icon first takes the keyboard away, which hides the panel. The same click must
    /// not bring it back.
    static constexpr Duration blur_grace = 250ms;

    void show(WebWindow::Keyboard keyboard);

    WebWindow* window_;
    const State& state_;
    const Pages& pages_;
    const Screens& screens_;
    const MainLoop& loop_;

    std::optional<Duration> last_blur_;  ///< On the steady clock.
    std::optional<Rect> tray_rect_;      ///< Where the icon was last clicked.
    double height_ = panel_layout.height;
    bool visible_ = false;
    bool ring_held_ = false;
};

}  // namespace kavex::desktop
