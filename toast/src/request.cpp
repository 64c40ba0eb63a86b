#include "request.hpp"

#include <cstdint>
#include <utility>

#include <fmt/core.h>

#include "kavex_base/text.hpp"

namespace kavex::toast {
namespace {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
    return hash;
}

std::string or_else(const std::string& label, std::string_view english) {
    return label.empty() ? std::string{english} : label;
}

void describe_call(Request& request, const Spec& spec) {
    request.body = spec.labels.incoming;
    request.click = args("open");
    request.buttons = {{args("answer"), or_else(spec.labels.answer, "Answer")},
                       {args("decline"), or_else(spec.labels.decline, "Decline")}};
}

void describe_missed_call(Request& request, const Spec& spec) {
    request.body = spec.labels.missed;
    request.click = args("open_calls");
    if (spec.peer.empty() || has_letter(spec.peer)) return;
    request.buttons = {{args("callback", spec.peer), or_else(spec.labels.call_back, "Call Back")}};
}

void describe_text(Request& request, const Spec& spec) {
    request.click = args("open", spec.peer);
    if (spec.peer.empty()) return;
    // A sender such as "Bank24" has no number, and a reply would go to whoever has the number 24.
    if (!has_letter(spec.peer)) {
        request.buttons.push_back({args("reply", spec.peer), or_else(spec.labels.reply, "Reply"),
                                   or_else(spec.labels.reply_hint, "Write a reply…")});
    }
    request.buttons.push_back({args("read", spec.peer), or_else(spec.labels.mark_read, "Mark as read")});
}

}  // namespace

std::string tag_of(Kind kind, std::string_view subject) {
    switch (kind) {
        case Kind::Call: return "ring";
        case Kind::Missed: return fmt::format("m{:016x}", fnv1a(subject));
        case Kind::Sms: return fmt::format("s{:016x}", fnv1a(subject));
        case Kind::Update: return "update";
    }
    std::unreachable();
}

Request request_for(const Spec& spec) {
    const bool has_key = spec.kind == Kind::Sms && !spec.key.empty();
    Request request{.kind = spec.kind,
                    .tag = tag_of(spec.kind, has_key ? spec.key : spec.peer),
                    .title = spec.title,
                    .body = spec.body,
                    .silent = spec.silent};
    switch (spec.kind) {
        case Kind::Call: describe_call(request, spec); break;
        case Kind::Missed: describe_missed_call(request, spec); break;
        case Kind::Sms: describe_text(request, spec); break;
        case Kind::Update: request.click = args("update"); break;
    }
    return request;
}

}  // namespace kavex::toast
