#pragma once

#include <chrono>
#include <variant>

#include "kavex_base/bytes.hpp"

namespace kavex::app {

struct RelayEventCases {
    /// The phone is in the room.
    struct Up {};
    struct Text {
        Bytes frame;  ///< One control frame.
    };
    struct Binary {
        Bytes packet;  ///< One sealed audio packet.
    };
    /// The worker's last word.
    struct Ended {
        std::chrono::seconds delay{};  ///< What the relay asks us to wait.
    };

    using Variant = std::variant<Up, Text, Binary, Ended>;
};

struct RelayEvent : RelayEventCases, RelayEventCases::Variant {
    using variant::variant;
};

}  // namespace kavex::app
