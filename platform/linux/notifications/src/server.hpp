#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kavex_dbus/bus.hpp"
#include "kavex_toast/notifier.hpp"

namespace kavex::platform::notifications {

inline constexpr dbus::Remote service{"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications"};

/// The key of the one action that brings a typed text.
inline constexpr std::string_view inline_reply_key = "inline-reply";

/// The notification server, and what of ours it shows. Its calls wait for the answer. One thread only.
class Server {
public:
    Server(const dbus::Bus& bus, std::string app_id) : bus_(bus), app_id_(std::move(app_id)) {}

    [[nodiscard]] bool probe();
    [[nodiscard]] bool deliver(const toast::Request& request);
    void withdraw_if(const std::function<bool(const toast::Request&)>& condition);

    /// The action string behind an action's key, if the notification is ours and has that key.
    [[nodiscard]] std::optional<std::string> action_of(std::uint32_t id, std::string_view key) const;

    void closed(std::uint32_t id, std::uint32_t reason);
    /// The server has left, and its successor will give the same ids to other notifications.
    void forget();

private:
    struct Abilities {
        bool markup = false;
        bool inline_reply = false;
    };

    [[nodiscard]] std::string_view key_of(const toast::Button& button) const;
    [[nodiscard]] GVariant* actions_for(const toast::Request& request) const;
    [[nodiscard]] GVariant* hints_for(const toast::Request& request) const;

    const dbus::Bus& bus_;
    std::string app_id_;
    std::optional<Abilities> abilities_;  ///< Absent until the server has answered.
    std::map<std::uint32_t, toast::Request> shown_;
};

}  // namespace kavex::platform::notifications
