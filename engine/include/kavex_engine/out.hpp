#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_core/network.hpp"
#include "kavex_engine/ft.hpp"

/// Everything that the engine can ask of the world. The types are built like those of in.hpp.
namespace kavex::engine {

struct BleCmdCases {
    struct Scan {
        std::optional<core::Key> key;  ///< of the paired phone's advertisement
        bool pairing = false;          ///< look for a phone that offers pairing instead
    };
    /// Drops the connection, or the relay's while that carries the link. `In::Closed` follows.
    struct Disconnect {};
    /// No more scanning and no connection.
    struct Stop {};

    using Variant = std::variant<Scan, Disconnect, Stop>;
};

struct BleCmd : BleCmdCases, BleCmdCases::Variant {
    using variant::variant;
};

struct LanCmdCases {
    struct Search {
        core::Key key{};  ///< of the paired phone's advertisement
        std::optional<core::Place> last;
        std::optional<core::BridgeNet> net;
    };
    struct Pair {
        std::vector<std::string> addrs;
        std::uint16_t port = 0;
    };
    /// Finds a phone to ask about a typed code.
    struct PairCode {
        std::vector<core::Place> skip;    ///< never to be tried again
        std::vector<core::Place> behind;  ///< to be tried after the fresh ones
        std::optional<core::Place> last;
    };
    struct Write {
        Bytes frame;
    };
    struct SetVerified {
        bool verified = false;
    };
    /// `LanIn::Closed` follows, if there was a connection.
    struct Disconnect {};
    /// No more searching and no connection. Nothing follows.
    struct Stop {};

    using Variant = std::variant<Search, Pair, PairCode, Write, SetVerified, Disconnect, Stop>;
};

struct LanCmd : LanCmdCases, LanCmdCases::Variant {
    using variant::variant;
};

struct WifiCmdCases {
    struct Start {
        std::vector<std::string> addrs;
        std::vector<bool> hotspot;  ///< one for each address: it is on the phone's own hotspot
        ByteArray<8> key{};
        std::uint16_t port = 0;
        bool check = false;  ///< only to find out whether the phone answers
    };
    struct Stop {};
    struct Audio {
        Bytes bytes;  ///< one sealed packet
    };

    using Variant = std::variant<Start, Stop, Audio>;
};

struct WifiCmd : WifiCmdCases, WifiCmdCases::Variant {
    using variant::variant;
};

struct OutCases {
    // These two go to the relay while it carries the link, else to Bluetooth.
    struct Control {
        Bytes bytes;  ///< one frame
    };
    struct Audio {
        Bytes bytes;  ///< one sealed packet
    };

    using Ble = BleCmd;
    using Lan = LanCmd;
    using Wifi = WifiCmd;
    using Ft = FtCmd;

    /// `Engine::view` now gives something new. "call_time" and "missed_clear" are signals without a view.
    struct Changed {
        std::string_view name;  ///< a literal
    };
    struct Play {
        std::vector<std::int16_t> samples;  ///< at 16 kHz
    };
    /// Turns the microphone and the speaker on or off.
    struct Voice {
        bool on = false;
    };
    /// What to hand to the next engine. It holds the private key.
    struct Save {
        std::string text;
    };
    struct Photo {
        std::string hash;
        Bytes bytes;
    };
    struct ForgetPhotos {};
    struct Notify {
        std::string kind;  ///< "call", "missed", "sms", "fileoffer" or "logask"
        std::string title;
        std::string body;
        std::string peer;
        std::string key;
    };
    /// The notifications of these conversations can be taken down.
    struct TextsSeen {
        std::vector<std::string> keys;
    };

    using Variant = std::variant<Control, Audio, Ble, Lan, Wifi, Ft, Changed, Play, Voice, Save, Photo,
                                 ForgetPhotos, Notify, TextsSeen>;
};

struct Out : OutCases, OutCases::Variant {
    using variant::variant;
};

/// The outputs of one step, to be carried out in order.
using Outs = std::vector<Out>;

}  // namespace kavex::engine
