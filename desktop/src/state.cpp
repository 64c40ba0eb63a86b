/*
 * Turns the runtime's "changed" events into the fields of State. Each event that is recognised
 * replaces its field whole, and on_event returns true only if the new value differs, so a repeated
 * event counts as no change.
 */
#include "state.hpp"

#include <algorithm>

#include "kavex_base/saturating.hpp"

#include "update_value.hpp"

namespace kavex::desktop {
namespace {

std::int64_t unread_in(const Json& threads) {
    std::int64_t sum = 0;
    for (const Json& thread : threads.items())
        sum = saturating_add(sum, thread["unread"].as_int().value_or(0));
    return sum;
}

std::optional<CallInfo> call_in(const Json& view) {
    if (view.is_null() || view["state"] == "ended") return std::nullopt;
    const std::string& name = view["name"].text();
    // An empty optional compares as less than 0, so a missing time and a negative one both leave
    // `since` empty.
    const auto answered_at = view["answered_at"].as_int();
    return CallInfo{.state = view["state"].text(),
                    .outgoing = view["outgoing"] == true,
                    .muted = view["muted"] == true,
                    .name = name.empty() ? view["number"].text() : name,
                    .since = answered_at >= 0 ? answered_at : std::nullopt};
}

}  // namespace

bool State::on_event(const Json& event) {
    if (event["ev"] != "changed") return false;
    const std::string& what = event["what"].text();
    const Json& data = event["data"];
    if (what == "threads") return update_value(unread, unread_in(data));
    if (what == "missed") return update_value(missed, std::max<std::int64_t>(data.as_int().value_or(0), 0));
    if (what == "call") return update_value(call, call_in(data));
    if (what == "link") return update_value(linked, data["paired"] == true && data["phase"] == "secure");
    return false;
}

bool State::ringing_in() const {
    return call && call->state == "ringing" && !call->outgoing;
}

// An outgoing call counts from the start, even while it rings.
bool State::in_call() const {
    return call && !ringing_in();
}

// The sum of unread may be negative and is raised to 0 here; on_event has already done so for
// missed.
std::int64_t State::pending() const {
    return saturating_add(std::max<std::int64_t>(unread, 0), missed);
}

}  // namespace kavex::desktop
