#pragma once

#include <filesystem>

#include "kavex_base/json.hpp"
#include "kavex_desktop/services.hpp"
#include "kavex_desktop/tray.hpp"
#include "kavex_desktop/web_window.hpp"

#include "indicators.hpp"
#include "native_prefs.hpp"
#include "pages.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// The desktop's own three settings: muted alerts, living in the tray only, and start at login.
/// Every change reaches the state, the menu and the pages.
class Preferences {
public:
    /// Puts what was saved into force.
    Preferences(std::filesystem::path data_dir, State& state, Indicators& indicators, const Pages& pages,
                WebWindow& main, const Tray& tray, LoginItem& login_item);

    void set_dnd(bool on);

    /// Gives the mode now in force. Without a tray it is refused, as it would leave us no face at all.
    bool set_menu_bar_only(bool on);
    /// The saved mode rests while there is no tray, and returns with it.
    void follow_tray();

    /// Both give the pages' object for start at login.
    Json set_autostart(bool on);
    /// Asks the system, where the user may have changed it.
    Json read_autostart();

private:
    void apply_menu_bar_only();
    void announce();

    std::filesystem::path data_dir_;
    State& state_;
    Indicators& indicators_;
    const Pages& pages_;
    WebWindow& main_;
    const Tray& tray_;
    LoginItem& login_item_;
    NativePrefs saved_;
};

}  // namespace kavex::desktop
