// The course of a call: the user's commands, the phone's messages, and the end.

#include "engine/calls/calls.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "kavex_engine/ids.hpp"
#include "kavex_engine/numbers.hpp"

#include "engine/calls/call_sound.hpp"
#include "engine/calls/missed_calls.hpp"

namespace kavex::engine {
namespace {

// Counted apart from the timed repeats, so a phone that keeps ringing gets at most two answers on
// top of those.
constexpr int max_ring_answers = 2;
constexpr std::string_view keypad = "0123456789*#";
// In the order of CallState, whose value view() uses as the index; a new state needs its name at
// the same place.
constexpr std::array<std::string_view, 5> state_names{"ringing", "dialing", "connecting", "active", "ended"};

std::string new_call_id() {
    return fmt::format("{}-{}-{}-{}-{}", hex_id(4), hex_id(2), hex_id(2), hex_id(2), hex_id(6));
}

Out::Notify notification(std::string kind, const Call& call) {
    return {.kind = std::move(kind), .title = call.name.value_or(call.number), .peer = call.number};
}

// An incoming call that was neither answered here nor answered or declined on another device. An
// unset `why` differs from both texts, so it counts as not taken.
bool nobody_took(const Call& call) {
    return !call.outgoing && !call.answer && call.why != "answered_elsewhere" &&
           call.why != "declined_elsewhere";
}

}  // namespace

Json Calls::view() const {
    if (!call_) return nullptr;
    return {
        {"id", call_->id},
        {"number", call_->number},
        {"name", call_->name},
        {"outgoing", call_->outgoing},
        {"state", state_names[std::to_underlying(call_->state)]},
        {"started", call_->started},
        {"answered_at", call_->answered_at},
        {"far_ringing", call_->far_ringing},
        {"muted", call_->muted},
        {"ask", call_->ask},
        {"why", call_->why},
        {"err", call_->err},
        {"no_audio", call_->no_audio},
        {"away", awaits(Relink::Awaits::Link)},
    };
}

std::optional<std::int64_t> Calls::call_sim() const {
    std::vector<std::int64_t> slots;
    for (const Json& sim : bridge_.device()["sims"].items()) {
        if (const auto slot = sim["slot"].as_int()) slots.push_back(*slot);
    }
    // With fewer than two usable slots there is nothing to choose, and dial() leaves "sim" out of
    // its message.
    if (slots.size() < 2) return std::nullopt;

    const auto chosen = step_.saved().call_sim;
    // The saved choice holds only while a SIM is in that slot: with slots 0 and 1 and a saved 2,
    // the result is 0, the lowest.
    if (chosen && std::ranges::find(slots, *chosen) != slots.end()) return chosen;
    return std::ranges::min(slots);
}

void Calls::dial(std::string_view to, std::optional<std::int64_t> sim) {
    const std::string number = dialable(to);
    // A refused dial leaves everything as it was. A live call in particular must not be
    // overwritten, as there is room for only one.
    if (!channel_.gate_open() || live() || !is_reachable(number)) return;
    call_ = Call{.id = new_call_id(),
                 .number = number,
                 .name = name_of(number),
                 .outgoing = true,
                 .state = CallState::Dialing,
                 .started = step_.now()};

    Json message{{"t", "dial"}, {"id", call_->id}, {"to", number}, {"rk", 1}};
    // A slot given by the caller wins over the saved choice.
    if (!sim) sim = call_sim();
    if (sim) message.set("sim", *sim);
    channel_.send(message);

    sound_.start_voice(call_->muted);
    // From here on a restart can take the call up again, even before the far end has answered.
    keep_open_call();
    step_.changed(View::Call);
}

void Calls::answer() {
    if (!call_ || call_->state != CallState::Ringing) return;
    call_->state = CallState::Connecting;
    // Set although the call is only connecting: give_up_waiting() measures its 5 s without voice
    // from this time.
    call_->answered_at = step_.now();
    call_->answer = Repeated{step_.now()};
    send_answer();
    sound_.start_voice(call_->muted);
    keep_open_call();
    step_.changed(View::Call);
}

void Calls::hangup() {
    if (!live()) return;
    call_->hangup = Repeated{step_.now()};
    if (is_open_call(call_->id)) {
        // If the phone still has the call after a restart, take_up_call() sees this mark and hangs
        // up again.
        step_.saved().open_call->bye = true;
        step_.mark_dirty();
    }
    send_hangup(call_->id);
    // However long the phone takes to end it, the user has stopped talking.
    sound_.hush();

    // Any other call stays live until the phone's "end" comes or end_unconfirmed_hangup() gives up
    // on it.
    if (call_->state != CallState::Ringing) return;
    // tick_call() repeats hang-ups only for a live call. This copy lets repeat_decline() go on
    // after the call has ended here, even when another takes its place.
    declined_ = Declined{call_->id, *call_->hangup};
    end_call("declined");
}

void Calls::mute(bool on) {
    if (call_) call_->muted = on;
    sound_.mute(on);
    step_.changed(View::Call);
}

void Calls::dtmf(std::string_view key) {
    // One key per message: "5" is sent, "55" and "A" are dropped.
    if (!live() || key.size() != 1 || !keypad.contains(key)) return;
    channel_.send({{"t", "dtmf"}, {"id", call_->id}, {"d", key}});
}

void Calls::heard(bool ok) {
    // Uses the remembered id, because the question may be answered when the ended call is no
    // longer the current one.
    if (last_ended_id_) channel_.send({{"t", "heard"}, {"id", *last_ended_id_}, {"ok", ok}});
    // With the question settled, tick_call() may remove the ended call from view.
    if (call_) call_->ask = false;
}

void Calls::choose_sim(std::optional<std::int64_t> slot) {
    if (!slot || slot == step_.saved().call_sim) return;
    step_.saved().call_sim = slot;
    step_.mark_dirty();
    step_.changed(View::Link);
}

void Calls::on_ring(const Json& message) {
    const std::string& id = message["id"].text();
    // A phone that rings again has missed our answer or our refusal.
    if (live()) {
        // A ring with another id is ignored while a call is live, and so is a repeated ring that
        // the user has not answered yet.
        if (call_->id != id || !call_->answer || call_->ring_answers >= max_ring_answers) return;
        ++call_->ring_answers;
        send_answer();
        return;
    }
    if (declined_ && declined_->id == id) {
        // Moves the timer so that repeat_decline() waits a full interval after this hang-up; the
        // count of repeats stays as it is.
        declined_->hangup.sent_at = step_.now();
        send_hangup(id);
        return;
    }

    // The ring replaces whatever call was saved. The new call is not saved before answer() takes
    // it.
    drop_open_call();
    const std::string& number = message["num"].text();
    // A name sent by the phone comes before our own lookup.
    call_ = Call{.id = id,
                 .number = number,
                 .name = message["name"].is_text() ? message["name"].as_text() : name_of(number),
                 .started = step_.now()};
    if (channel_.over_lan() && !id.empty()) channel_.send({{"t", "rang"}, {"id", id}, {"ok", true}});
    step_.emit(notification("call", *call_));
    step_.changed(View::Call);
}

void Calls::on_answered(const Json& message) {
    const Call* call = active_call(message);
    if (!call) return;
    // A call answered here has its time already and stays connecting until voice arrives or the
    // wait for it runs out.
    if (!call->answered_at) become_active();
    if (auto& open_call = step_.saved().open_call) {
        // With this time saved, a call taken up after a restart starts as active and keeps its
        // original answer time.
        open_call->answered_at = call->answered_at;
        step_.mark_dirty();
    }
    step_.changed(View::Call);
}

void Calls::on_connected(const Json& message) {
    Call* call = active_call(message);
    if (!call) return;
    // For a call whose answer must be inferred, this starts the 10 s after which give_up_waiting()
    // shows it as active.
    call->connected_at = step_.now();
    step_.changed(View::Call);
}

void Calls::on_call_state(const Json& message) {
    Call* call = active_call(message);
    if (!call) return;
    call->far_ringing = message["s"] == "ringing";
    step_.changed(View::Call);
}

void Calls::on_answer_unknown(const Json& message) {
    if (Call* call = active_call(message)) call->answer_unknown = true;
}

void Calls::on_call_failed(const Json& message) {
    if (!live() || call_->id != message["id"].text()) return;
    call_->err = message["err"].text();
    end_call("failed");
}

void Calls::on_end(const Json& message) {
    const std::string& id = message["id"].text();
    // The phone has confirmed the refusal, so its hang-up needs no more repeats.
    if (declined_ && declined_->id == id) declined_.reset();
    // Done by id and before the checks on the current call, since the saved call need not be the
    // current one.
    if (is_open_call(id)) drop_open_call();
    // A call that we ended for want of this message keeps its result; the late "end" must not
    // change the reason or raise the question.
    if (!call_ || call_->id != id || call_->end_assumed) return;

    // Set before end_call(), which fills in its own reason only where the phone gave none.
    call_->why = message["why"].as_text();
    call_->ask = message["ask"] == 1;
    end_call("end");
    // Also for a call that had ended already: it now stays until the user has seen the question.
    if (call_->ask) step_.changed(View::Call);
}

void Calls::on_busy_elsewhere(const Json& message) {
    step_.note("call: {} refused (another device holds the call)", message["what"].text());
    step_.changed(View::Call);
}

void Calls::on_audio_unavailable(const Json& message) {
    const std::string& id = message["id"].text();
    // The message shows that the phone still has the saved call. Taking it up first gives the
    // error below a call to be shown on.
    if (is_open_call(id)) take_up_call();
    if (!live() || call_->id != id) return;
    call_->no_audio = message["err"].text();
    step_.changed(View::Call);
}

void Calls::on_call_on(const Json& message) {
    call_on_ = message["on"] == 1 ? message : Json();
    step_.changed({View::Call, View::Link});
}

void Calls::take_audio(ByteView sealed) {
    const auto [fresh, first_sound] = sound_.play(sealed);
    if (!fresh || !live()) return;
    // Sound from the phone means that it has our answer, so repeat_unconfirmed() stops sending it.
    call_->answer_arrived = true;
    // An incoming call needs only a fresh packet while connecting. An outgoing one needs the first
    // sound as well, and only if the phone won't report the answer itself.
    const bool under_way =
        call_->outgoing ? first_sound && must_infer_answer() : call_->state == CallState::Connecting;
    if (under_way) become_active();
}

Call* Calls::active_call(const Json& message) {
    // The pointer leads into `call_`, so it must not be used after that is replaced or reset.
    return live() && message["id"] == call_->id ? &*call_ : nullptr;
}

/// Whether we are still waiting for the far end, and the phone is not going to tell us.
bool Calls::must_infer_answer() const {
    return call_->outgoing && !call_->answered_at && (call_->answer_unknown || !bridge_.offers("ans"));
}

std::optional<std::string> Calls::name_of(std::string_view number) const {
    return step_.stores().name_of(number, bridge_.cc());
}

void Calls::send_answer() {
    channel_.send({{"t", "answer"}, {"id", call_->id}, {"rk", 1}});
}

void Calls::send_hangup(const std::string& id) {
    channel_.send({{"t", "hangup"}, {"id", id}});
}

void Calls::become_active() {
    call_->state = CallState::Active;
    // An earlier time is kept: a call answered here at 10 s whose voice starts at 12 s still
    // counts from 10 s.
    if (!call_->answered_at) call_->answered_at = step_.now();
    step_.changed(View::Call);
}

void Calls::end_call(std::string_view reason) {
    // Makes a second end harmless: a call is counted and notified as missed at most once.
    if (!live()) return;
    // Must be read before the lines below set the state to Ended and fill in `why`.
    const bool only_rang = call_->state == CallState::Ringing && call_->why.value_or("").empty();
    call_->state = CallState::Ended;
    call_->ended_at = step_.now();
    // The phone's own reason stays: with "declined_elsewhere" already set, the argument "end"
    // doesn't replace it, and nobody_took() can still see it.
    if (!call_->why) call_->why = reason;
    relink_.reset();
    last_ended_id_ = call_->id;

    // Without its link the call may well go on at the phone, which can then bring it back.
    if (reason != "link_lost") {
        step_.saved().open_call.reset();
        step_.mark_dirty();
    }
    sound_.stop_voice(reason);
    hub_.call_ended();

    // Looks at the argument, not at `why`, so a call that was declined here, failed or lost its
    // link is never reported as missed.
    if (reason == "end" && nobody_took(*call_)) {
        // If the phone gave a reason, the user is still notified but the call is not counted here.
        if (only_rang) missed_.count_live(call_->id, call_->number);
        step_.emit(notification("missed", *call_));
    }
    step_.changed(View::Call);
    missed_.flush_call_seen();
}

}  // namespace kavex::engine
