// Missed calls seen on one of the user's devices stop counting on the others.

#include <algorithm>

#include "data/lists.hpp"
#include "data/stores.hpp"

namespace kavex::engine {

std::size_t Stores::mark_calls_seen(bool share, const IdMaker& make_id) {
    const std::size_t count = missed_count();
    if (count == 0) return 0;

    CallSeenMark seen;
    for (const CallRow& call : calls) seen.raise_to({.ts = call.ts, .up_row = CallPlace::of(call).row});
    for (const PendingMissed& call : pending_missed) seen.lids.push_back(call.id);
    keep_seen(std::exchange(pending_missed, {}));
    unseen_missed.clear();
    if (share) share_mark(seen, make_id);
    return count;
}

bool Stores::share_seen_rows(bool share, const IdMaker& make_id) {
    auto rows = std::exchange(seen_rows, {});
    std::erase_if(rows, [&](const CallPlace& place) {
        return key_covered_by_remote(missed_key(std::to_string(place.row), place.ts), remote_calls_seen);
    });
    if (!share || rows.empty()) return false;

    CallSeenMark seen;
    for (const auto& [ts, row] : rows) seen.raise_to({.ts = ts, .up_row = row});
    // A mark covers everything before it, and must not clear on the phone what is unseen here.
    const auto is_covered = [&](const std::string& key) { return key_covered_by_remote(key, seen); };
    if (std::ranges::any_of(unseen_missed, is_covered)) return false;
    share_mark(seen, make_id);
    return true;
}

void Stores::share_mark(const CallSeenMark& seen, const IdMaker& make_id) {
    if (!pending_calls_seen_out) pending_calls_seen_out.emplace();
    pending_calls_seen_out->raise_to(seen);
    pending_calls_seen_out->op = "c-" + make_id();
}

CallsSeenApplied Stores::apply_remote_calls_seen(const CallSeenMark& mark) {
    const CallSeenMark known_before = remote_calls_seen;
    const std::size_t count_before = missed_count();
    remote_calls_seen.raise_to(mark);

    std::erase_if(unseen_missed,
                  [&](const std::string& key) { return key_covered_by_remote(key, remote_calls_seen); });
    std::vector<PendingMissed> seen;
    for (PendingMissed& call : std::exchange(pending_missed, {})) {
        (holds(remote_calls_seen.lids, call.id) ? seen : pending_missed).push_back(std::move(call));
    }
    keep_seen(seen);

    const auto op = mark.op ? trimmed_id(*mark.op) : std::nullopt;
    const bool confirmed = op && pending_calls_seen_out && pending_calls_seen_out->op == op;
    if (confirmed) pending_calls_seen_out.reset();

    const std::size_t cleared = count_before - missed_count();
    return {.changed = cleared > 0 || confirmed || remote_calls_seen != known_before, .cleared = cleared};
}

}  // namespace kavex::engine
