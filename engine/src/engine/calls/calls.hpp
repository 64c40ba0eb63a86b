#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/calls/call.hpp"
#include "engine/hub.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class CallSound;
class MissedCalls;

/// The one current call, from its ring or dial until shortly after its end.
class Calls {
public:
    Calls(Step& step, PhoneChannel& channel, const Bridge& bridge, CallSound& sound, MissedCalls& missed,
          Hub& hub)
        : step_(step), channel_(channel), bridge_(bridge), sound_(sound), missed_(missed), hub_(hub) {}

    /// There is a call, if only one that has just ended.
    [[nodiscard]] bool exists() const { return call_.has_value(); }
    [[nodiscard]] bool live() const { return call_ && call_->state != CallState::Ended; }
    [[nodiscard]] Json view() const;
    /// The slot to dial with; nothing while the phone has no choice of SIMs.
    [[nodiscard]] std::optional<std::int64_t> call_sim() const;
    /// The phone's "call_on" message while it reports a call; else null.
    [[nodiscard]] const Json& call_on() const { return call_on_; }

    // The user's commands.
    void dial(std::string_view to, std::optional<std::int64_t> sim);
    void answer();
    /// Only a declined call ends at once. Any other falls silent and waits a little for the phone's "end".
    void hangup();
    void mute(bool on);
    void dtmf(std::string_view key);
    void heard(bool ok);
    void choose_sim(std::optional<std::int64_t> slot);

    // The phone's messages.
    void on_ring(const Json& message);
    void on_answered(const Json& message);
    void on_connected(const Json& message);
    void on_call_state(const Json& message);
    void on_answer_unknown(const Json& message);
    void on_call_failed(const Json& message);
    void on_end(const Json& message);
    void on_busy_elsewhere(const Json& message);
    void on_audio_unavailable(const Json& message);
    void on_call_on(const Json& message);

    /// Plays a sealed packet. Sound from the phone also tells that the call is under way.
    void take_audio(ByteView sealed);

    // The timers.
    void check_relink();
    void check_open_call();
    void repeat_decline();
    void tick_call();

    // A call outlives a short loss of the local network, and a restart.
    void keep_call_for_relink();
    void on_link_lost();
    void on_session_opened();
    /// Sees every message first: after a loss, the phone must show that it still has the call.
    void look_for_proof(const Json& message);
    /// Makes the saved open call the current one again. False when there is none to go on with.
    bool take_up_call();
    /// The call's phone is no longer ours.
    void forget();

private:
    /// A call that has lost its link, and ends at `deadline` unless that is put right.
    struct Relink {
        enum class Awaits { Link, Proof };
        Awaits awaits;
        Timestamp deadline;
    };

    struct Declined {
        std::string id;
        Repeated hangup;
    };

    /// The live call, if the message names it.
    [[nodiscard]] Call* active_call(const Json& message);
    [[nodiscard]] bool awaits(Relink::Awaits what) const { return relink_ && relink_->awaits == what; }
    [[nodiscard]] bool is_open_call(std::string_view id) const;
    [[nodiscard]] bool must_infer_answer() const;
    [[nodiscard]] std::optional<std::string> name_of(std::string_view number) const;

    void send_answer();
    void send_hangup(const std::string& id);
    [[nodiscard]] bool repeat_is_due(Repeated& repeated, Duration interval, int max_repeats) const;
    void repeat_unconfirmed();
    [[nodiscard]] bool end_is_overdue() const;
    void end_unconfirmed_hangup();
    void give_up_waiting();
    void become_active();
    void end_call(std::string_view reason);
    void keep_open_call();
    void drop_open_call();

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    CallSound& sound_;
    MissedCalls& missed_;
    Hub& hub_;

    std::optional<Call> call_;
    std::optional<Relink> relink_;
    std::optional<Timestamp> open_call_check_at_;
    std::optional<Declined> declined_;
    std::optional<std::string> last_ended_id_;
    Json call_on_;
};

}  // namespace kavex::engine
