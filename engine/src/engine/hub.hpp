#pragma once

#include <optional>

#include "kavex_base/json.hpp"
#include "kavex_engine/engine.hpp"

namespace kavex::engine {

enum class Medium;

/// How a family sets off what concerns the others, without knowing them.
///
/// Any of these may end the call or drop the session: hold no reference into either across one.
class Hub {
public:
    [[nodiscard]] virtual PairingStage pairing_stage() const = 0;

    /// Unless a link is up, sets the links looking for whichever phone is wanted now.
    virtual void want_scan() = 0;
    /// Hands a message of the session to its family.
    virtual void dispatch(const Json& message) = 0;

    virtual void session_opened() = 0;
    virtual void gate_opened() = 0;
    /// The channel is down already. `was` is empty when no link was up.
    virtual void link_lost(std::optional<Medium> was) = 0;
    virtual void call_ended() = 0;
    /// A pairing with another phone has succeeded: nothing of the old one may stay.
    virtual void phone_replaced() = 0;
    /// Drops the pairing and all of the phone's data.
    virtual void forget() = 0;

protected:
    ~Hub() = default;
};

}  // namespace kavex::engine
