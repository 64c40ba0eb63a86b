/*
 * Speaks the desktop notification protocol: it shows, replaces and closes notifications, and turns
 * the keys in the server's signals back into the program's action strings. The map shown_ ties the
 * server's ids to the requests behind them; a delivery adds to it, and a closing, a withdrawal or
 * the loss of the server removes from it. The server's abilities are asked for before the first
 * delivery, and they decide both the form of the body and the key under which a button is sent and
 * later found.
 */
#include "server.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "kavex_dbus/text.hpp"
#include "kavex_desktop/product.hpp"

namespace kavex::platform::notifications {
namespace {

using toast::Kind;

constexpr Duration answer_limit = 5s;
constexpr std::string_view click_key = "default";

constexpr guchar normal_urgency = 1;
constexpr guchar critical_urgency = 2;
constexpr int usual_expiry = -1;
constexpr int never_expires = 0;
constexpr std::uint32_t closed_by_expiry = 1;

struct Flavour {
    const char* category;
    const char* sound;  ///< From the desktop's sound theme.
};

Flavour flavour_of(Kind kind) {
    switch (kind) {
        case Kind::Call: return {"call.incoming", "phone-incoming-call"};
        case Kind::Missed: return {"call.unanswered", "message-new-instant"};
        case Kind::Sms: return {"im.received", "message-new-instant"};
        case Kind::Update: return {"x-kavex.update", "dialog-information"};
    }
    // A new kind needs a case above, as getting here is undefined behaviour.
    std::unreachable();
}

// The result is a floating reference, which the container that it is put into takes over.
GVariant* text_variant(std::string_view text) {
    return g_variant_new_string(dbus::plain_text(text).c_str());
}

}  // namespace

bool Server::probe() {
    // Cleared first, so that a failed probe leaves them absent and the next delivery asks again.
    abilities_.reset();
    const auto reply = bus_.call_and_wait({service, "GetCapabilities", nullptr, "(as)", true}, answer_limit);
    if (!reply) return false;

    char** names = nullptr;
    // This format hands over a newly allocated array with its strings, all of which the owner
    // below frees.
    g_variant_get(reply.get(), "(^as)", &names);
    const Owned<char*, g_strfreev> owner{names};
    abilities_ = {.markup = g_strv_contains(names, "body-markup") != 0,
                  .inline_reply = g_strv_contains(names, "inline-reply") != 0};
    return true;
}

bool Server::deliver(const toast::Request& request) {
    if (!abilities_ && !probe()) return false;

    // A tag stands for one notification at a time. The map is sorted by id, so finding a tag means
    // going through the entries. An id of 0 asks the server for a new notification.
    const auto earlier =
        std::ranges::find(shown_, request.tag, [](const auto& entry) { return entry.second.tag; });
    const std::uint32_t replaced = earlier == shown_.end() ? 0 : earlier->first;
    // Only a server that reads markup gets the marked-up form; another would show it literally.
    const std::string body = abilities_->markup ? dbus::markup_text(request.body) : request.body;
    // The "@" parts take ready-made values and take over their floating references. A call stays
    // up until it is closed (0), while the others leave the time to the server (-1).
    GVariant* const arguments =
        g_variant_new("(sus@s@s@as@a{sv}i)", desktop::product_name, replaced, app_id_.c_str(),
                      text_variant(request.title), text_variant(body), actions_for(request),
                      hints_for(request), request.kind == Kind::Call ? never_expires : usual_expiry);
    const auto reply = bus_.call_and_wait({service, "Notify", arguments, "(u)", true}, answer_limit);
    // After a failure the map is untouched, so an earlier notification with this tag can still be
    // clicked or withdrawn.
    if (!reply) return false;

    std::uint32_t id = 0;
    g_variant_get(reply.get(), "(u)", &id);
    // The order matters: a replacement usually keeps its id, so with 7 replaced by 7, erasing last
    // would drop the new entry. If the server answers 9 instead, the stale 7 goes.
    shown_.erase(replaced);
    shown_[id] = request;
    return true;
}

void Server::withdraw_if(const std::function<bool(const toast::Request&)>& condition) {
    // The entry goes as soon as the request to close is sent, so a click that arrives afterwards
    // finds no action.
    std::erase_if(shown_, [&](const auto& entry) {
        if (!condition(entry.second)) return false;
        bus_.send({service, "CloseNotification", g_variant_new("(u)", entry.first)});
        return true;
    });
}

std::optional<std::string> Server::action_of(std::uint32_t id, std::string_view key) const {
    const auto found = shown_.find(id);
    if (found == shown_.end()) return std::nullopt;
    // The click on the notification itself comes under a key of its own, ahead of the buttons.
    if (key == click_key) return found->second.click;
    for (const toast::Button& button : found->second.buttons) {
        if (key_of(button) == key) return button.action;
    }
    return std::nullopt;
}

// An id that is not in the map, such as that of another program's notification, changes nothing.
void Server::closed(std::uint32_t id, std::uint32_t reason) {
    // One that has expired may live on in the desktop's list, with its buttons.
    if (reason != closed_by_expiry) shown_.erase(id);
}

void Server::forget() {
    // The next server may have other abilities, so they must be asked for again.
    abilities_.reset();
    shown_.clear();
}

// A button with a placeholder goes by the reserved key if the server can take typed replies.
// Otherwise it is an ordinary button under its action string, and a press brings no text. Sending
// and looking up both use this rule, so that the keys match.
std::string_view Server::key_of(const toast::Button& button) const {
    return button.placeholder && abilities_ && abilities_->inline_reply ? inline_reply_key : button.action;
}

GVariant* Server::actions_for(const toast::Request& request) const {
    // The protocol wants one flat list of keys and labels in turn, with the click first: two
    // buttons make six strings.
    std::vector<GVariant*> pairs{text_variant(click_key), text_variant(desktop::product_name)};
    for (const toast::Button& button : request.buttons) {
        pairs.insert(pairs.end(), {text_variant(key_of(button)), text_variant(button.title)});
    }
    return g_variant_new_array(G_VARIANT_TYPE_STRING, pairs.data(), pairs.size());
}

GVariant* Server::hints_for(const toast::Request& request) const {
    const Flavour flavour = flavour_of(request.kind);
    // The dictionary lives on the stack; ending it below frees its contents and gives a floating
    // value for the message to take over.
    GVariantDict hints;
    g_variant_dict_init(&hints, nullptr);
    g_variant_dict_insert(&hints, "desktop-entry", "s", app_id_.c_str());
    g_variant_dict_insert(&hints, "category", "s", flavour.category);
    g_variant_dict_insert(&hints, "urgency", "y",
                          request.kind == Kind::Call ? critical_urgency : normal_urgency);
    if (request.silent) {
        g_variant_dict_insert(&hints, "suppress-sound", "b", TRUE);
    } else {
        g_variant_dict_insert(&hints, "sound-name", "s", flavour.sound);
    }
    for (const toast::Button& button : request.buttons) {
        // The two hints describe the reply field and its send button, so ordinary buttons have no
        // use for them.
        if (key_of(button) != inline_reply_key) continue;
        g_variant_dict_insert_value(&hints, "x-kde-reply-placeholder-text",
                                    text_variant(*button.placeholder));
        g_variant_dict_insert_value(&hints, "x-kde-reply-submit-button-text", text_variant(button.title));
    }
    return g_variant_dict_end(&hints);
}

}  // namespace kavex::platform::notifications
