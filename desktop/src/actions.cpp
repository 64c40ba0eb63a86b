/*
 * Turns choices made in notifications, in the tray's menu and with the quit key into runtime
 * commands, window changes or preference changes. Notifications and the menu share the same answer
 * and decline steps, which look at the state first. Commands are handed to the runtime, and
 * nothing here looks at their outcome.
 */
#include "actions.hpp"

#include "kavex_base/text.hpp"

#include "logger.hpp"

namespace kavex::desktop {

void Actions::run_action(const toast::Action& action) {
    using enum toast::Action::Verb;
    switch (action.verb) {
        case Show: return navigation.show_main();
        case OpenCalls: return navigation.go_to_missed_calls();
        case Open: return navigation.go_to("messages", action.peer);
        case Answer: return answer();
        case Decline: return decline();
        case Reply: return reply(action.peer, action.text);
        case CallBack: runtime.command({{"cmd", "dial"}, {"to", action.peer}}); return navigation.show_call();
        case Read: return runtime.command({{"cmd", "read"}, {"peer", action.peer}});
        case Update: return documents.open_download_page();
    }
}

void Actions::menu_action(std::string_view id) {
    if (id == "answer") return answer();
    if (id == "decline") return decline();
    if (id == "end") return runtime.command({{"cmd", "hangup"}});
    // With no call or an unmuted one this asks for mute on; with a muted call it asks for off.
    if (id == "mute") return runtime.command({{"cmd", "mute"}, {"on", !state.call || !state.call->muted}});
    if (id == "open") return navigation.show_main();
    if (id == "calls" || id == "keypad" || id == "messages" || id == "settings") return navigation.go_to(id);
    if (id == "quit") return loop.quit();

    if (id == "dnd") preferences.set_dnd(!state.dnd);
    // Anything but a true "enabled" counts as off, so the click then switches autostart on.
    if (id == "autostart") preferences.set_autostart(preferences.read_autostart()["enabled"] != true);
    if (id == "menu_bar_only") preferences.set_menu_bar_only(!state.menu_bar_only);
}

void Actions::quit_key() {
    if (panel.has_keyboard()) return panel.hide("close");
    if (!state.menu_bar_only) return loop.quit();
    navigation.hide_main();
    logger.info("window: closed with the quit key, Kavex stays in the menu bar");
}

void Actions::answer() {
    if (!state.ringing_in()) return;
    runtime.command({{"cmd", "answer"}});
    navigation.show_call();
}

void Actions::decline() {
    // The same command ends a call in progress, so without this check a late decline would hang up
    // an answered call.
    if (!state.ringing_in()) return;
    runtime.command({{"cmd", "hangup"}});
    ring.quiet_now();
}

void Actions::reply(const std::string& peer, const std::string& text) {
    // "Bank24" is no number, yet sending to it would text the number 24.
    if (has_letter(peer)) return navigation.go_to("messages", peer);
    runtime.command({{"cmd", "send_sms"}, {"to", peer}, {"body", text}});
    runtime.command({{"cmd", "read"}, {"peer", peer}});
}

}  // namespace kavex::desktop
