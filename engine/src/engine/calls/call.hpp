#pragma once

#include <optional>
#include <string>

#include "kavex_base/time.hpp"

namespace kavex::engine {

enum class CallState { Ringing, Dialing, Connecting, Active, Ended };

/// A message that is sent again and again, since nothing tells us that it has arrived.
struct Repeated {
    Timestamp sent_at = 0;
    int repeats = 0;
};

struct Call {
    std::string id;  ///< Shared with the phone.
    std::string number;
    std::optional<std::string> name;
    bool outgoing = false;
    CallState state = CallState::Ringing;

    Timestamp started = 0;
    std::optional<Timestamp> connected_at;  ///< When the phone had placed it.
    std::optional<Timestamp> answered_at;   ///< Here, as reported, or as we infer it.
    Timestamp ended_at = 0;

    std::optional<Repeated> answer;  ///< Set once the user has answered here.
    std::optional<Repeated> hangup;  ///< Set once the user has hung up.
    int ring_answers = 0;            ///< Answers sent because the phone rang again.
    bool answer_arrived = false;     ///< Voice flows, so the answer needs no repeating.
    bool end_assumed = false;        ///< Ended here when the phone's "end" was overdue.

    bool far_ringing = false;
    bool muted = false;
    bool answer_unknown = false;  ///< The phone can't tell when the far end picks up.
    bool ask = false;             ///< The phone wants to know whether the other person heard the user.

    std::optional<std::string> why;       ///< Why it ended.
    std::optional<std::string> err;       ///< The phone's words for a failed call.
    std::optional<std::string> no_audio;  ///< The phone's words for why it can't carry the sound.
};

}  // namespace kavex::engine
