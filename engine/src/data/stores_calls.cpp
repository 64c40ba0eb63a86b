// The call log, and which of its missed calls count as unseen.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/stores.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_pending_missed = 500;
constexpr std::size_t max_seen_live = 50;
/// A seen call whose row has not come with two lists has none, and must not swallow a later call's.
constexpr std::uint32_t max_seen_age = 1;

std::string key_of(const CallRow& call) {
    return missed_key(call.id, call.ts);
}

bool was_settled_on_phone(const CallRow& call) {
    return call.kind == call_kind::answered || call.kind == call_kind::rejected ||
           call.kind == call_kind::blocked;
}

std::vector<CallRow> newest_first(std::span<const Json> rows) {
    std::vector<CallRow> calls;
    calls.reserve(rows.size());
    for (const Json& row : rows) calls.push_back(CallRow::from_json(row));
    std::ranges::stable_sort(calls, std::greater{}, CallPlace::of);
    return calls;
}

}  // namespace

bool Stores::set_calls(std::string version, std::span<const Json> rows, std::string_view cc) {
    const auto counted_before = std::pair{unseen_missed, pending_missed};
    const std::vector<CallRow> old = std::exchange(calls, newest_first(rows));
    calls_v = std::move(version);
    seen_rows.clear();

    std::unordered_set<std::string> missed;
    for (const CallRow& call : calls) {
        if (call.kind == call_kind::missed) missed.insert(key_of(call));
    }
    std::erase_if(unseen_missed, [&](const std::string& key) { return !missed.contains(key); });

    if (!calls_seen_init || (old.empty() && calls_floor.ts <= 0 && calls_floor.row <= 0)) {
        take_first_calls(cc);
    } else if (const auto arrivals = new_calls(old, cc); !arrivals.empty()) {
        count_missed(arrivals);
        settle_live(arrivals);
    }
    raise_calls_floor();
    return counted_before != std::pair{unseen_missed, pending_missed};
}

/// The first list is history: of its missed calls only those that rang here count.
void Stores::take_first_calls(std::string_view cc) {
    calls_seen_init = true;
    for (const CallRow& call : calls) {
        if (call.kind == call_kind::outgoing) continue;
        const std::string peer = normalize(call.num, cc);
        std::erase_if(seen_live, [&](const SeenLive& seen) { return seen.peer == peer; });
        if (call.kind == call_kind::missed && take_first(pending_missed, peer, &PendingMissed::peer)) {
            count_row(call);
        }
    }
}

/// Oldest first.
std::vector<Stores::Arrival> Stores::new_calls(std::span<const CallRow> old, std::string_view cc) const {
    std::unordered_set<std::string> known;
    Timestamp oldest = std::numeric_limits<Timestamp>::max();
    Timestamp newest = std::numeric_limits<Timestamp>::min();
    for (const CallRow& call : old) {
        known.insert(key_of(call));
        oldest = std::min(oldest, call.ts);
        newest = std::max(newest, call.ts);
    }
    const auto is_new = [&](const CallRow& call) {
        if (old.empty()) return CallPlace::of(call) > calls_floor;
        // The phone sends a window of its log, and an old row slides into it when another is deleted.
        return (call.ts > oldest || call.ts >= newest) && !known.contains(key_of(call));
    };

    std::vector<Arrival> arrivals;
    for (const CallRow& call : calls) {
        if (is_new(call)) arrivals.push_back({.call = &call, .peer = normalize(call.num, cc)});
    }
    std::ranges::stable_sort(arrivals, {},
                             [](const Arrival& arrival) { return CallPlace::of(*arrival.call); });
    return arrivals;
}

void Stores::count_missed(std::span<const Arrival> arrivals) {
    std::unordered_map<std::string_view, std::size_t> remaining;
    for (const auto& [call, peer] : arrivals) remaining[peer] += call->kind == call_kind::missed ? 1 : 0;

    std::vector<const CallRow*> unmatched;
    for (const auto& [call, peer] : arrivals) {
        if (call->kind != call_kind::missed) continue;
        if (!take_live(peer, *call, remaining[peer]--)) unmatched.push_back(call);
    }
    // A call may ring without a number and have one in the log.
    std::size_t left = unmatched.size();
    for (const CallRow* call : unmatched) {
        if (!take_live("", *call, left--)) count_row(*call);
    }
}

/// Lets go of the live calls that will get no missed row.
void Stores::settle_live(std::span<const Arrival> arrivals) {
    for (const auto& [call, peer] : arrivals) {
        if (was_settled_on_phone(*call) && !take_first(pending_missed, peer, &PendingMissed::peer)) {
            take_first(seen_live, peer, &SeenLive::peer);
        }
    }
    std::erase_if(seen_live, [](const SeenLive& seen) { return seen.age >= max_seen_age; });
    for (SeenLive& seen : seen_live) ++seen.age;
}

/// Matches a row to a call that rang here. `remaining` counts the peer's rows from this one on: the
/// calls not seen yet belong to the newest of them.
bool Stores::take_live(std::string_view peer, const CallRow& call, std::size_t remaining) {
    const std::size_t pending = std::ranges::count(pending_missed, peer, &PendingMissed::peer);
    if (remaining > pending && take_first(seen_live, peer, &SeenLive::peer)) {
        seen_rows.push_back(CallPlace::of(call));
        return true;
    }
    if (!take_first(pending_missed, peer, &PendingMissed::peer)) return false;
    count_row(call);
    return true;
}

void Stores::count_row(const CallRow& call) {
    std::string key = key_of(call);
    if (key_covered_by_remote(key, remote_calls_seen) || holds(unseen_missed, key)) return;
    unseen_missed.push_back(std::move(key));
}

void Stores::raise_calls_floor() {
    for (const CallRow& call : calls) calls_floor = std::max(calls_floor, CallPlace::of(call));
}

bool Stores::is_unseen_missed(const CallRow& call) const {
    return call.kind == call_kind::missed && holds(unseen_missed, key_of(call));
}

bool Stores::add_pending_missed(std::string_view id, std::string peer) {
    const auto trimmed = trimmed_id(id);
    if (!trimmed) return false;
    PendingMissed call{.id = std::string{*trimmed}, .peer = std::move(peer)};
    if (holds(pending_missed, call.id, &PendingMissed::id) || holds(seen_live, call.id, &SeenLive::id)) {
        return false;
    }
    if (holds(remote_calls_seen.lids, call.id)) {
        keep_seen({&call, 1});
        return false;
    }
    pending_missed.push_back(std::move(call));
    keep_last(pending_missed, max_pending_missed);
    return true;
}

void Stores::keep_seen(std::span<const PendingMissed> seen) {
    std::erase_if(seen_live,
                  [&](const SeenLive& known) { return holds(seen, known.id, &PendingMissed::id); });
    for (const auto& [id, peer] : seen) seen_live.push_back({.id = id, .peer = peer});
    keep_last(seen_live, max_seen_live);
}

}  // namespace kavex::engine
