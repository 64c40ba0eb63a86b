#pragma once

#include <optional>
#include <vector>

#include "engine/hub.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// A session can open before the phone's app is ready to serve. Until it says so, most of its messages
/// wait here.
class Gate {
public:
    Gate(Step& step, PhoneChannel& channel, Hub& hub) : step_(step), channel_(channel), hub_(hub) {}

    /// Takes every message that came sealed.
    void on_secure(const Json& message);
    void on_service(const Json& message);

    void drop_stale();
    void on_link_lost() { early_.clear(); }

private:
    struct Held {
        Json message;
        Timestamp arrived_at = 0;
        /// For a "ring": what ended its call in the meantime.
        std::optional<Json> ending;
    };

    void attach_to_held_ring(const Json& ending);
    void open();

    Step& step_;
    PhoneChannel& channel_;
    Hub& hub_;
    std::vector<Held> early_;
};

}  // namespace kavex::engine
