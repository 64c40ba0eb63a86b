#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavex::toast {

/// What the user asked for in a notification.
struct Action {
    enum class Verb { Show, OpenCalls, Open, Answer, Decline, Reply, CallBack, Read, Update };

    Verb verb = Verb::Show;
    std::string peer;  ///< Of `Open`, `Reply`, `CallBack` and `Read`; never empty there.
    std::string text;  ///< Of `Reply`; trimmed and never empty.

    bool operator==(const Action&) const = default;
};

/// The action string that a button carries, such as "a=read&p=%2B1555". It is plain ASCII whatever the peer.
std::string args(std::string_view word, std::string_view peer = {});

/// Reads an action string back. `typed` is what the user wrote into the notification, if anything.
[[nodiscard]] std::optional<Action> parse_action(std::string_view action, std::string_view typed = {});

}  // namespace kavex::toast
