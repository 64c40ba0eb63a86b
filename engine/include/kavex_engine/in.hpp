#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/json.hpp"
#include "kavex_core/diagnosis.hpp"
#include "kavex_engine/ft.hpp"

/// Everything that can happen to the engine.
///
/// Each type here is a `std::variant` that also lends its name to its cases, and a case converts all the
/// way up: `engine.handle(now, LanIn::Closed{"timeout"})`. Take one apart with `match`.
namespace kavex::engine {

struct LanInCases {
    struct Connected {
        std::string host;
        std::string via;                  ///< how the phone was found; "code" for a typed pairing code
        std::uint16_t port = 0;           ///< 0 when it was the phone that called
        std::uint16_t callback_port = 0;  ///< our own listener; 0 when there is none
        bool hotspot = false;             ///< the phone is this computer's gateway
    };
    struct Closed {
        std::string reason;
    };
    struct Frame {
        Bytes bytes;
    };
    struct NotFound {
        std::string note;
        core::NetDiag diag;
    };
    /// A line for the event log, taken as it is. The runtime's own notices come this way too.
    struct Note {
        std::string text;
    };

    using Variant = std::variant<Connected, Closed, Frame, NotFound, Note>;
};

/// An event of the local-network link.
struct LanIn : LanInCases, LanInCases::Variant {
    using variant::variant;
};

struct WifiInCases {
    struct Answered {
        bool own_hotspot = false;
    };
    struct Quiet {};
    struct Audio {
        Bytes bytes;  ///< one sealed packet
    };
    struct CheckDone {
        bool answered = false;
    };
    struct Note {
        std::string text;
    };

    using Variant = std::variant<Answered, Quiet, Audio, CheckDone, Note>;
};

/// An event of the Wi-Fi path, which carries a call's sound.
struct WifiIn : WifiInCases, WifiInCases::Variant {
    using variant::variant;
};

struct InCases {
    // These four come from Bluetooth or from the relay.
    struct Connected {
        std::size_t value_size = 0;  ///< the longest frame that the link carries
    };
    struct Closed {};
    struct Control {
        Bytes bytes;  ///< one frame
    };
    struct Audio {
        Bytes bytes;  ///< one sealed packet
    };

    using Lan = LanIn;
    using Wifi = WifiIn;
    using Ft = FtIn;

    struct Mic {
        std::vector<std::int16_t> samples;  ///< 20 ms at 16 kHz
    };
    /// Due about every 250 ms. Time-outs fire on nothing else.
    struct Tick {};
    /// From a window or a menu: an object whose "cmd" is the command's name.
    struct Command {
        Json json;
    };

    using Variant = std::variant<Connected, Closed, Control, Audio, Lan, Wifi, Ft, Mic, Tick, Command>;
};

struct In : InCases, InCases::Variant {
    using variant::variant;
};

}  // namespace kavex::engine
