#pragma once

#include <cstddef>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class Calls;

/// The badge of missed calls, and the exchange with the phone over which of them the user has seen.
class MissedCalls {
public:
    MissedCalls(Step& step, PhoneChannel& channel, const Bridge& bridge, const Calls& calls)
        : step_(step), channel_(channel), bridge_(bridge), calls_(calls) {}

    [[nodiscard]] bool missed_badge_on() const { return !step_.stores().missed_badge_off; }
    /// 0 while the badge is off.
    [[nodiscard]] std::size_t badge_count() const;
    /// Whether the phone takes part in the exchange.
    [[nodiscard]] bool shared() const { return step_.stores().calls_seen_offered; }

    /// A call rang here unanswered, ahead of its row in the phone's log.
    void count_live(std::string_view id, std::string_view number);
    /// The user has looked at the missed calls.
    void mark_seen();
    void on_calls_seen(const Json& message);
    /// Follows the phone's device message. `had_cs`: the one before it offered the exchange.
    void on_device(bool had_cs);

    /// Tells the phone what was seen here, if there is news and no call to disturb.
    void flush_call_seen();

private:
    void follow_sharing(bool had_cs);
    void follow_badge();

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    const Calls& calls_;
};

}  // namespace kavex::engine
