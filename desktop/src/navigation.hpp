#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_desktop/services.hpp"
#include "kavex_desktop/tray.hpp"
#include "kavex_desktop/web_window.hpp"

#include "pages.hpp"
#include "panel.hpp"

namespace kavex::desktop {

/// Brings the right window to the user, and knows whether the user is at one of ours.
class Navigation {
public:
    Navigation(WebWindow& main, Panel& panel, const Pages& pages, const Tray& tray, const ScreenLock& lock)
        : main_(main), panel_(panel), pages_(pages), tray_(tray), lock_(lock) {}

    void show_main();
    /// Shows the main window if it is hidden and the tray icon that would bring it back is gone.
    void show_main_if_stranded();
    /// Minimises instead when there is no tray icon to bring the window back with.
    void hide_main();
    void minimize_main() { main_.minimize(); }

    void go_to(std::string_view tab, const std::optional<std::string>& peer = {});
    void go_to_missed_calls();
    /// In the main window if that is open, or else in the panel.
    void show_call();

    /// Visible and not minimised.
    [[nodiscard]] bool main_open() const;
    /// One of our windows has the keyboard, and not behind a locked screen.
    [[nodiscard]] bool user_is_looking() const;

private:
    WebWindow& main_;
    Panel& panel_;
    const Pages& pages_;
    const Tray& tray_;
    const ScreenLock& lock_;
};

}  // namespace kavex::desktop
