// How a call outlives its link: kept across a short loss of the local network, or saved as the open call
// and taken up again.

#include "engine/calls/call_sound.hpp"
#include "engine/calls/calls.hpp"

namespace kavex::engine {
namespace {

constexpr auto link_wait = 30s;
constexpr auto proof_wait = 20s;

}  // namespace

void Calls::keep_call_for_relink() {
    // A call that is still ringing is not held, so on_link_lost() ends it.
    if (!live() || call_->state == CallState::Ringing || !step_.paired()) return;
    if (awaits(Relink::Awaits::Link)) return;
    // A link that keeps coming and going earns an unproven call no more time.
    relink_ = Relink{Relink::Awaits::Link, relink_ ? relink_->deadline : step_.in(link_wait)};
    step_.note("call: the link went, waiting for it to come back");
    step_.changed(View::Call);
}

void Calls::on_link_lost() {
    call_on_ = nullptr;
    // Relies on keep_call_for_relink() having run before: a call that isn't marked as waiting for
    // the link ends here.
    if (!awaits(Relink::Awaits::Link)) end_call("link_lost");
}

void Calls::on_session_opened() {
    open_call_check_at_.reset();
    // The phone gets 20 s to claim the saved call; after that check_open_call() drops it, unless a
    // call is live.
    if (step_.saved().open_call) open_call_check_at_ = step_.in(proof_wait);
    if (!awaits(Relink::Awaits::Link)) return;

    // Proof gets its own 20 s: a link lost at 0 s and back at 25 s moves the deadline from 30 s to
    // 45 s. If the link goes again before the proof, that deadline is carried over.
    relink_ = Relink{Relink::Awaits::Proof, step_.in(proof_wait)};
    step_.note("call: the link is back in the call");
    // Hang-ups sent while the link was away may be lost, so one goes out now and the count of
    // repeats starts again from zero.
    if (call_->hangup) {
        call_->hangup = Repeated{step_.now()};
        send_hangup(call_->id);
    }
    step_.changed(View::Call);
}

void Calls::look_for_proof(const Json& message) {
    if (!awaits(Relink::Awaits::Proof)) return;
    const std::string& type = message["t"].text();
    // A message without a text id can't contradict us, so it counts as being about our call.
    const bool names_ours = !message["id"].is_text() || message["id"].text() == call_->id;
    const bool about_a_call = type == "ring" || type == "answered" || type == "connected" ||
                              type == "call_state" || type == "answer_unknown" || type == "audio_unavailable";
    const bool offers_call_path = type == "wv_where" && message["probe"] != 1 && !message.contains("none");

    if ((about_a_call && names_ours) || offers_call_path) {
        relink_.reset();
    } else if (type == "ring") {
        end_call("link_lost");
    }
}

void Calls::check_relink() {
    if (!relink_ || !step_.reached(relink_->deadline)) return;
    if (awaits(Relink::Awaits::Link)) {
        step_.note("call: the link did not come back in time");
    } else {
        step_.note("call: back on the link, but the phone shows no such call");
    }
    // This reason leaves the saved open call in place, so the phone can still bring the call back
    // through take_up_call().
    end_call("link_lost");
}

void Calls::check_open_call() {
    if (!channel_.secure() || !step_.reached(open_call_check_at_)) return;
    open_call_check_at_.reset();
    if (!live()) drop_open_call();
}

bool Calls::take_up_call() {
    const auto& open_call = step_.saved().open_call;
    if (!channel_.secure() || live() || !open_call) return false;
    open_call_check_at_.reset();
    // The user hung up before, as hangup() recorded in `bye`, so the call is ended at the phone
    // again and not resumed.
    if (open_call->bye) {
        step_.note("call: the phone still has the call the user ended: hanging up again");
        send_hangup(open_call->id);
        return false;
    }

    step_.note("call: the phone still has our call, it goes on here");
    // The record has no connect time, so `connected_at` starts now, and with it any wait for an
    // inferred answer. `answer_arrived` stops the timed repeats of an answer that the phone has
    // evidently had.
    call_ = Call{.id = open_call->id,
                 .number = open_call->number,
                 .name = name_of(open_call->number),
                 .outgoing = open_call->outgoing,
                 .state = open_call->answered_at ? CallState::Active : CallState::Connecting,
                 .started = saturating_cast<Timestamp>(open_call->started),
                 .connected_at = step_.now(),
                 .answer_arrived = true};
    if (open_call->answered_at) call_->answered_at = saturating_cast<Timestamp>(*open_call->answered_at);
    // Marks an incoming call as taken here; otherwise nobody_took() would report it as missed when
    // it ends.
    if (!call_->outgoing) call_->answer = Repeated{step_.now()};
    sound_.start_voice(call_->muted);
    step_.changed(View::Call);
    return true;
}

void Calls::forget() {
    end_call("link_lost");
    open_call_check_at_.reset();
    // Otherwise repeat_decline() could send the old call's hang-up to the next phone.
    declined_.reset();
    last_ended_id_.reset();
}

bool Calls::is_open_call(std::string_view id) const {
    return step_.saved().open_call && step_.saved().open_call->id == id;
}

void Calls::keep_open_call() {
    step_.saved().open_call = OpenCall{.id = call_->id,
                                       .number = call_->number,
                                       .outgoing = call_->outgoing,
                                       .started = saturating_cast<std::uint64_t>(call_->started),
                                       .answered_at = call_->answered_at};
    open_call_check_at_.reset();
    // Saved at once, not just marked dirty, because a restart can take the call up only from this
    // record.
    step_.save_now();
}

void Calls::drop_open_call() {
    open_call_check_at_.reset();
    if (!step_.saved().open_call) return;
    step_.saved().open_call.reset();
    step_.save_now();
}

}  // namespace kavex::engine
