#include "kavex_toast/action.hpp"

#include <fmt/core.h>

#include "kavex_base/bytes.hpp"
#include "kavex_base/text.hpp"

namespace kavex::toast {
namespace {

std::string escape(std::string_view text) {
    std::string escaped;
    for (const unsigned char byte : text) {
        if (is_ascii_letter(byte) || is_ascii_digit(byte) || byte == '-' || byte == '.' || byte == '_') {
            escaped += static_cast<char>(byte);
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

std::string unescape(std::string_view text) {
    constexpr std::size_t escape_size = 3;
    std::string bytes;
    while (!text.empty()) {
        const bool may_be_escape = text.starts_with('%') && text.size() >= escape_size;
        const auto byte = may_be_escape ? unhex(text.substr(1, 2)) : std::nullopt;
        bytes += byte ? text_of(*byte) : text.substr(0, 1);
        text.remove_prefix(byte ? escape_size : 1);
    }
    return repair_utf8(bytes);
}

std::optional<Action> action_for(std::string_view word, const std::string& peer, std::string_view typed) {
    using enum Action::Verb;
    if (word == "answer") return Action{Answer};
    if (word == "decline") return Action{Decline};
    if (word == "open_calls") return Action{OpenCalls};
    if (word == "update") return Action{Update};
    if (peer.empty()) return word.empty() || word == "open" ? std::optional{Action{Show}} : std::nullopt;

    if (word == "read") return Action{Read, peer};
    if (word == "callback") return Action{CallBack, peer};
    if (word == "reply" && !typed.empty()) return Action{Reply, peer, std::string{typed}};
    if (word == "reply" || word == "open") return Action{Open, peer};
    return std::nullopt;
}

}  // namespace

std::string args(std::string_view word, std::string_view peer) {
    return peer.empty() ? fmt::format("a={}", word) : fmt::format("a={}&p={}", word, escape(peer));
}

std::optional<Action> parse_action(std::string_view action, std::string_view typed) {
    std::string_view word;
    std::string peer;
    for (const std::string_view part : split(action, '&')) {
        if (part.starts_with("a=")) word = part.substr(2);
        if (part.starts_with("p=")) peer = unescape(part.substr(2));
    }
    return action_for(word, peer, trim(typed));
}

}  // namespace kavex::toast
