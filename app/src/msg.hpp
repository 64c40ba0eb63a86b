#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kavex_audio/sample.hpp"
#include "kavex_base/channel.hpp"
#include "kavex_ble/ble.hpp"
#include "kavex_engine/in.hpp"
#include "kavex_lan/lan.hpp"

#include "relay/event.hpp"

namespace kavex::app {

/// Carries one answer. It is shared, because the asker may give up before it comes.
template <typename T>
using Reply = std::shared_ptr<Channel<T>>;

struct MsgCases {
    struct Relay {
        RelayEvent event;
        std::uint64_t generation = 0;  ///< Of the worker that it comes from.
    };
    using Ble = ble::Event;
    using Lan = lan::Event;
    struct Mic {
        audio::Samples frame;
        std::uint64_t generation = 0;  ///< Of the capture that it comes from.
        bool nonzero = false;
    };
    /// A line for the event log.
    struct Notice {
        std::string_view text;  ///< A literal.
    };
    using Wifi = engine::WifiIn;
    using Ft = engine::FtIn;
    using Command = engine::In::Command;
    struct View {
        Reply<Json> reply;
        std::string what;
        std::string arg;
    };
    struct LogLines {
        Reply<std::vector<std::string>> reply;
    };

    using Variant = std::variant<Relay, Ble, Lan, Mic, Notice, Wifi, Ft, Command, View, LogLines>;
};

/// What other threads have to tell or ask the runtime thread.
struct Msg : MsgCases, MsgCases::Variant {
    using variant::variant;
};

}  // namespace kavex::app
