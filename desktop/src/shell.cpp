/*
 * Builds the desktop shell out of its pieces and routes what the back ends report to them. A Shell
 * owns one Wiring, whose members are made in the order they are declared, and whose constructor
 * then sets the handlers of the windows and the tray. After that, calls from a page go through the
 * command table, tray clicks and menu choices to the panel and the actions, and the runtime's
 * events through Shell::on_event. Most pieces hold references to others, so the order of the
 * members matters both when they are made and when they are destroyed.
 */
#include "kavex_desktop/shell.hpp"

#include <utility>

#include "actions.hpp"
#include "commands.hpp"
#include "events.hpp"
#include "logger.hpp"
#include "schemes.hpp"

namespace kavex::desktop {

/// Makes the shell's pieces, each from those above it, and connects the back ends' handlers to them.
class Shell::Wiring {
public:
    Wiring(Setup setup, const Backends& backends);
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;
    ~Wiring();

    // The pieces below refer to these two (UpdateCheck keeps a reference to the setup), so they
    // are made first and destroyed last.
    Setup setup;
    Backends outside;
    Background background{outside.workers, outside.loop};
    State state;
    Pages pages{outside.main_window, outside.panel_window};
    Indicators indicators{state, outside.tray, outside.dock, outside.loop};
    // The callback uses `actions`, which is made further down, so it must not run before all the
    // members exist.
    toast::Toaster toaster{outside.notifier,
                           [this](const toast::Action& action) { actions.run_action(action); }};
    Panel panel{outside.panel_window, state, pages, outside.screens, outside.loop};
    Navigation navigation{outside.main_window, panel, pages, outside.tray, outside.screen_lock};
    Ring ring{state, outside.ring_player, background, toaster, panel, outside.main_window, navigation};
    Preferences preferences{setup.data_dir,      state,        indicators,        pages,
                            outside.main_window, outside.tray, outside.login_item};
    Permissions permissions{setup.data_dir, state, toaster, outside.microphone, pages, background};
    UpdateCheck update{setup, state, toaster, pages, outside.loop, outside.child_processes};
    Drops drops{outside.runtime, outside.file_picker, navigation, panel, background};
    Documents documents{setup, outside.runtime, outside.opener, background};

    // The four ways in.
    Events events{state, pages, indicators, toaster, navigation, ring, permissions};
    Actions actions{state, outside.runtime, outside.loop, navigation, panel, ring, preferences, documents};
    Commands commands{outside, background,  state,       pages,  indicators, navigation, panel,
                      ring,    preferences, permissions, update, drops,      documents};
    // Thumbnails go to an executor of their own and not to the one behind `background`, so slow
    // pictures do not queue ahead of other work.
    Schemes schemes{setup.assets, outside.runtime, {outside.thumbnail_workers, outside.loop}};

private:
    /// A bar that is only being restarted should not throw our window at the user.
    static constexpr Duration bar_restart_time = 2s;

    void connect_window(WebWindow& window, Drops::Target target);
    void connect_panel();
    void connect_tray();
    /// Brings the main window back if the tray has gone for good.
    void check_stranded();

    // True while a check waits in the loop.
    bool checking_stranded_ = false;

    // The windows' handlers keep the address of this table, so it has to stay in place for as long
    // as they are set.
    CommandTable command_table_ = commands.table();
};

// Inside the body `setup` means the parameter, which has been moved from by then, and not the
// member.
Shell::Wiring::Wiring(Setup setup, const Backends& backends) : setup(std::move(setup)), outside(backends) {
    connect_window(outside.main_window, Drops::Target::MainWindow);
    outside.main_window.on.close = [this] { navigation.hide_main(); };
    connect_panel();
    connect_tray();
    toaster.set_on_auth_change([this] { pages.native_prefs_changed(); });

    // This comes after the listener is set, so that a change it finds can reach the pages.
    toaster.refresh_auth();
    update.watch();
    indicators.refresh();
    if (!state.menu_bar_only) navigation.show_main();
}

// The windows and the tray are not owned here, but their handlers capture this object. They are
// emptied before any member is destroyed, or a late click would reach a dead piece.
Shell::Wiring::~Wiring() {
    outside.main_window.on = {};
    if (outside.panel_window) outside.panel_window->on = {};
    outside.tray.on = {};
}

void Shell::Wiring::connect_window(WebWindow& window, Drops::Target target) {
    window.on.invoke = std::bind_front(&CommandTable::invoke, &command_table_);
    window.on.quit_key = [this] { actions.quit_key(); };
    window.on.drag = [this](bool over) { pages.emit({{"ev", "drag"}, {"on", over}}); };
    window.on.drop = [this, target](Paths paths) {
        // A drop also ends the drag, so the pages hear that before the files are dealt with.
        pages.emit({{"ev", "drag"}, {"on", false}});
        drops.dropped(std::move(paths), target);
    };
}

void Shell::Wiring::connect_panel() {
    WebWindow* const window = outside.panel_window;
    if (!window) {
        panel_logger.warn("panel: no window of its own, falling back to menu");
        // With no panel window there is nothing to connect, and a click on the tray opens the
        // menu.
        return outside.tray.open_menu_on_click();
    }
    connect_window(*window, Drops::Target::Panel);
    window->on.close = [this] { panel.hide("close"); };
    window->on.focus = [this](bool focused) {
        if (!focused) panel.lost_keyboard();
    };
    panel_logger.info("panel: created");
}

void Shell::Wiring::connect_tray() {
    outside.tray.on = {
        .click = [this](std::optional<Point> place) { panel.toggle(place); },
        .menu = [this](const std::string& id) { actions.menu_action(id); },
        .hosted_changed =
            [this] {
                preferences.follow_tray();
                check_stranded();
            },
        .drag = Drops::icon_accepts,
        .drop = [this](const Paths& paths) { return drops.dropped_on_icon(paths); },
    };
}

void Shell::Wiring::check_stranded() {
    // Several changes of the tray within the two seconds share one timer.
    if (std::exchange(checking_stranded_, true)) return;
    outside.loop.post_after(bar_restart_time, [this] {
        // Cleared first, as the repeated check_stranded() would otherwise return at once and no
        // check would ever run again.
        checking_stranded_ = false;
        // Some desktops take their tray away for as long as the screen is locked: the user will see
        // whether it has come back once it is unlocked.
        outside.screen_lock.locked() ? check_stranded() : navigation.show_main_if_stranded();
    });
}

Shell::Shell(Setup setup, const Backends& backends)
    : wiring_(std::make_unique<Wiring>(std::move(setup), backends)) {}

// Defaulted here, where Wiring is a complete type, as unique_ptr needs that to delete it.
Shell::~Shell() = default;

void Shell::on_event(const Json& event) {
    wiring_->events.on_event(event);
}

void Shell::show_main() {
    wiring_->navigation.show_main();
}

void Shell::open(Paths paths) {
    wiring_->navigation.show_main();
    wiring_->drops.dropped(std::move(paths), Drops::Target::MainWindow);
}

// A thumbnail may be answered after this returns; photos and assets are answered before.
void Shell::serve(std::string_view scheme, std::string_view path, Respond respond) {
    wiring_->schemes.serve(scheme, path, std::move(respond));
}

}  // namespace kavex::desktop
