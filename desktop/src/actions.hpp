#pragma once

#include <string_view>

#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/runtime_handle.hpp"
#include "kavex_toast/action.hpp"

#include "documents.hpp"
#include "navigation.hpp"
#include "panel.hpp"
#include "preferences.hpp"
#include "ring.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// What the user does outside the pages: in a notification, in the tray's menu, or with the quit key.
struct Actions {
    const State& state;
    RuntimeHandle& runtime;
    MainLoop& loop;
    Navigation& navigation;
    Panel& panel;
    Ring& ring;
    Preferences& preferences;
    Documents& documents;

    void run_action(const toast::Action& action);
    void menu_action(std::string_view id);
    /// Quits only when there is no lesser thing to close.
    void quit_key();

private:
    void answer();
    void decline();
    void reply(const std::string& peer, const std::string& text);
};

}  // namespace kavex::desktop
