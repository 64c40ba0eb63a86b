/*
 * Applies and changes three settings, and keeps the state, the indicators, the pages and the dock
 * in agreement with them. Two are saved in the data folder; start at login is not, and is read
 * back from the login item. What the user saved and what is in force are held apart, because the
 * menu bar mode needs a hosted tray.
 */
#include "preferences.hpp"

#include <array>
#include <utility>

#include "logger.hpp"

namespace kavex::desktop {

// The saved settings are loaded through the member data_dir_, since the parameter has been moved
// from by then. That needs data_dir_ to stay declared before saved_.
Preferences::Preferences(std::filesystem::path data_dir, State& state, Indicators& indicators,
                         const Pages& pages, WebWindow& main, const Tray& tray, LoginItem& login_item)
    : data_dir_(std::move(data_dir)),
      state_(state),
      indicators_(indicators),
      pages_(pages),
      main_(main),
      tray_(tray),
      login_item_(login_item),
      saved_(NativePrefs::load(data_dir_)) {
    state_.dnd = saved_.dnd;
    apply_menu_bar_only();
    if (state_.menu_bar_only) {
        logger.info("prefs: started menu_bar_only=true");
    } else if (saved_.menu_bar_only) {
        logger.warn("prefs: startup menu_bar_only failed, keeping window visible: there is no tray");
    }
    read_autostart();
}

void Preferences::set_dnd(bool on) {
    state_.dnd = saved_.dnd = on;
    saved_.save(data_dir_);
    announce();
}

bool Preferences::set_menu_bar_only(bool on) {
    // Only switching on needs a tray. A refusal leaves the saved wish untouched, and the pages are
    // still told below, so that they read the real value again.
    if (on && !tray_.hosted()) {
        logger.warn("prefs: menu_bar_only refused: there is no tray");
    } else {
        saved_.menu_bar_only = on;
        saved_.save(data_dir_);
        apply_menu_bar_only();
        logger.info("prefs: menu_bar_only={}", on);
    }
    announce();
    return state_.menu_bar_only;
}

void Preferences::follow_tray() {
    apply_menu_bar_only();
    announce();
}

Json Preferences::set_autostart(bool on) {
    login_item_.set_enabled(on);
    // The status is read back instead of taking `on` for granted, so the pages see what the login
    // item reports.
    Json answer = read_autostart();
    logger.info("autostart: set_enabled({}) -> {}", on, answer["status"].text());
    announce();
    return answer;
}

Json Preferences::read_autostart() {
    const auto status = login_item_.status();
    const bool supported = status != LoginItem::Status::Unsupported;
    const bool enabled = status == LoginItem::Status::Enabled;
    // Unsupported becomes an empty optional, which keeps it distinct from disabled.
    state_.autostart = supported ? std::optional{enabled} : std::nullopt;
    indicators_.refresh();

    // The order of the words must match LoginItem::Status.
    const char* word = std::array{"unsupported", "disabled", "enabled"}.at(std::to_underlying(status));
    return {{"supported", supported}, {"enabled", enabled}, {"status", word}};
}

void Preferences::apply_menu_bar_only() {
    // saved_ is left as it is, so follow_tray() can restore the mode when a tray appears.
    state_.menu_bar_only = saved_.menu_bar_only && tray_.hosted();
    main_.set_in_dock(!state_.menu_bar_only);
}

void Preferences::announce() {
    indicators_.refresh();
    pages_.native_prefs_changed();
}

}  // namespace kavex::desktop
