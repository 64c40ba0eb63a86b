/*
 * Counts the missed calls the user has not seen yet and keeps that count in step with the phone.
 * Missed calls and seen marks from either side go through the stores, which also hold the badge
 * switch and the mark still to be sent. A change there is marked dirty and then reported to the
 * views. The outgoing mark leaves only when flush_call_seen finds the exchange offered, the gate
 * open and no live call.
 */
#include "engine/calls/missed_calls.hpp"

#include "kavex_engine/ids.hpp"
#include "kavex_engine/numbers.hpp"

#include "engine/calls/calls.hpp"

namespace kavex::engine {

std::size_t MissedCalls::badge_count() const {
    return missed_badge_on() ? step_.stores().missed_count() : 0;
}

void MissedCalls::count_live(std::string_view id, std::string_view number) {
    if (step_.stores().add_pending_missed(id, normalize(number, bridge_.cc()))) {
        step_.note("missed badge: unseen={} (live)", badge_count());
        step_.changed(View::Missed);
    }
    step_.mark_dirty();
}

void MissedCalls::mark_seen() {
    if (step_.stores().mark_calls_seen(shared(), fresh_id) == 0) return;
    step_.note("missed badge: unseen=0 (seen)");
    step_.mark_dirty();
    step_.changed({View::Missed, View::MissedClear, View::Calls});
    flush_call_seen();
}

void MissedCalls::on_calls_seen(const Json& message) {
    if (!bridge_.offers("cs")) return;
    // A mark can change the stores without clearing a call, so they are marked dirty for any
    // change, while the views follow only when cleared is above 0.
    const auto [changed, cleared] = step_.stores().apply_remote_calls_seen(CallSeenMark::from_json(message));
    if (!changed) return;

    step_.mark_dirty();
    if (cleared > 0) {
        step_.note("missed badge: unseen={} (remote)", badge_count());
        step_.changed({View::Missed, View::MissedClear, View::Calls});
    }
    if (const auto sq = message["sq"].as_int().value_or(0); sq > 0) {
        step_.note("call seen: applied (sq={}, cleared={})", sq, cleared);
    }
}

void MissedCalls::on_device(bool had_cs) {
    follow_sharing(had_cs);
    follow_badge();
}

void MissedCalls::follow_sharing(bool had_cs) {
    Stores& stores = step_.stores();
    if (const bool offered = bridge_.offers("cs"); offered != stores.calls_seen_offered) {
        stores.calls_seen_offered = offered;
        // Once the phone stops offering the exchange, a waiting mark is dropped, so it can't go
        // out later if the offer returns.
        if (!offered) stores.pending_calls_seen_out.reset();
        step_.mark_dirty();
    }
    if (!had_cs) flush_call_seen();
}

void MissedCalls::follow_badge() {
    const bool off = bridge_.is_off("missed_note") || bridge_.is_off("missed_badge");
    if (off == step_.stores().missed_badge_off) return;
    // Set before the note below, because badge_count() reads this flag and gives 0 while the badge
    // is off.
    step_.stores().missed_badge_off = off;
    step_.mark_dirty();
    step_.note("missed badge: unseen={} ({})", badge_count(), off ? "off" : "sync");
    step_.changed({View::Missed, View::Calls});
}

void MissedCalls::flush_call_seen() {
    // The mark stays pending until the phone's own "calls_seen" settles it.
    const auto& mark = step_.stores().pending_calls_seen_out;
    if (!mark || !bridge_.offers("cs") || !channel_.gate_open() || calls_.live()) return;
    channel_.send(mark->json());
    step_.note("call seen: sent (lids={})", mark->lids.size());
}

}  // namespace kavex::engine
