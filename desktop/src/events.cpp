/*
 * Takes a runtime event through the state, then the desktop's own reactions, then the pages. The
 * state goes first, because the handlers read it to decide about ringing and notifications.
 */
#include "events.hpp"

#include "texts_in.hpp"

namespace kavex::desktop {

void Events::on_event(const Json& event) {
    if (state.on_event(event)) indicators.refresh();

    const std::string& name = event["ev"].text();
    if (name == "changed") on_changed(event["what"].text(), event["data"]);
    if (name == "notify") on_notify(event);
    if (name == "texts_seen") toaster.remove_texts(texts_in(event["keys"]));
    pages.emit(event);
}

void Events::on_changed(const std::string& what, const Json& data) {
    if (what == "call_time") indicators.refresh_title();
    if (what == "missed_clear") toaster.remove_missed();
    if (what == "adbqr" && data["stage"] == "waiting") navigation.show_main();
    // A call change that leaves nothing ringing in, such as the end of the call, stops the ring.
    if (what == "call" && !state.ringing_in()) {
        ring.over();
        permissions.call_changed();
    }
}

void Events::on_notify(const Json& event) {
    const auto notification = [&](toast::Kind kind) {
        return toast::Spec{.title = event["title"].text(),
                           .body = event["body"].text(),
                           .peer = event["peer"].text(),
                           .key = event["key"].text(),
                           .labels = state.labels.toast_labels(),
                           .kind = kind};
    };
    const std::string& kind = event["kind"].text();
    // Calls and offers come before the check on state.dnd, so neither that setting nor a user who
    // is looking holds them back.
    if (kind == "call") return ring.start(notification(toast::Kind::Call));
    if (kind == "fileoffer" || kind == "logask") return navigation.show_main();

    if (state.dnd || navigation.user_is_looking()) return;
    if (kind == "sms") toaster.show(notification(toast::Kind::Sms));
    // Other kinds give no notification here, but their events still reach the pages.
    if (kind == "missed") toaster.show(notification(toast::Kind::Missed));
}

}  // namespace kavex::desktop
