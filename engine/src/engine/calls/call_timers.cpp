// What happens to a call as time passes.

#include "engine/calls/calls.hpp"

namespace kavex::engine {
namespace {

constexpr auto hangup_interval = 3s;
constexpr int max_hangup_repeats = 2;
// After the last hang-up. The phone answers one with "end" at once: by then the "end" is lost, or the phone
// has missed every hang-up, and the call would go on here for ever.
constexpr auto hangup_end_wait = 4s;
constexpr auto answer_interval = 2s;
constexpr int max_answer_repeats = 3;

constexpr auto far_answer_wait = 10s;
constexpr auto first_voice_wait = 5s;
constexpr auto ended_call_shown = 2500ms;

}  // namespace

void Calls::repeat_decline() {
    if (!declined_ || !channel_.secure()) return;
    if (repeat_is_due(declined_->hangup, hangup_interval, max_hangup_repeats)) send_hangup(declined_->id);
}

void Calls::tick_call() {
    if (live()) {
        if (!channel_.secure()) return;
        if (end_is_overdue()) return end_unconfirmed_hangup();
        repeat_unconfirmed();
        give_up_waiting();
    } else if (call_ && !call_->ask && step_.since(call_->ended_at) > ended_call_shown) {
        call_.reset();
        step_.changed(View::Call);
    }
}

/// Counts the repeat when it says yes.
bool Calls::repeat_is_due(Repeated& repeated, Duration interval, int max_repeats) const {
    if (repeated.repeats >= max_repeats || step_.since(repeated.sent_at) < interval) return false;
    repeated = {.sent_at = step_.now(), .repeats = repeated.repeats + 1};
    return true;
}

void Calls::repeat_unconfirmed() {
    if (call_->hangup && repeat_is_due(*call_->hangup, hangup_interval, max_hangup_repeats)) {
        send_hangup(call_->id);
    }
    if (!call_->answer || call_->answer_arrived || bridge_.is_off("answer_again")) return;
    if (repeat_is_due(*call_->answer, answer_interval, max_answer_repeats)) send_answer();
}

bool Calls::end_is_overdue() const {
    const auto& hangup = call_->hangup;
    return hangup && hangup->repeats >= max_hangup_repeats && step_.since(hangup->sent_at) >= hangup_end_wait;
}

/// Ends the call as the phone's "end" would have; one that comes late is then old news.
void Calls::end_unconfirmed_hangup() {
    step_.note("call: the bridge did not confirm the hang-up, ended here");
    call_->end_assumed = true;
    if (is_open_call(call_->id)) drop_open_call();
    end_call("end");
}

/// Shows the call as on when the sign of that is overdue.
void Calls::give_up_waiting() {
    if (must_infer_answer() && call_->connected_at && step_.since(*call_->connected_at) >= far_answer_wait) {
        become_active();
    }
    if (!call_->outgoing && call_->state == CallState::Connecting && call_->answered_at &&
        step_.since(*call_->answered_at) >= first_voice_wait) {
        become_active();
        step_.note("call: answered here, no voice yet after 5 s: shown as on");
    }
}

}  // namespace kavex::engine
