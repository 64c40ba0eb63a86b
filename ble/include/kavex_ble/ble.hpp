#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "kavex_base/bytes.hpp"
#include "kavex_ble/central.hpp"
#include "kavex_core/crypto.hpp"

/// The Bluetooth LE link: finds the phone by its advertisement and carries frames that it never reads.
namespace kavex::ble {

struct Connected {
    std::size_t value_size = 0;  ///< The largest frame or packet that one write can carry, in bytes.
};

struct Disconnected {};

struct Control {
    Bytes frame;
};

struct Audio {
    Bytes packet;
};

/// The adapter is usable.
struct Ready {};

struct Unavailable {
    std::string why;
};

/// `Control` and `Audio` come only between a `Connected` and its `Disconnected`.
using Event = std::variant<Connected, Disconnected, Control, Audio, Ready, Unavailable>;

/// Called on the link's thread; it must not wait.
using EventSink = std::function<void(Event)>;

class Worker;

/// The handle of the thread "kavex-ble". No operation waits; each only leaves a command for that thread.
class Ble {
public:
    Ble(EventSink events, std::shared_ptr<Central> central);
    /// Disconnects without an event, and joins the link's threads.
    ~Ble();

    /// Looks for the phone whose advertisement tag `key` proves or, when `pairing`, for any phone. While
    /// connected, this only says what to look for afterwards.
    void scan(std::optional<core::Key> key, bool pairing);

    /// Frames are written in order, with response, and before any audio. Dropped without a connection.
    void write_control(Bytes frame);
    /// Of the packets that are waiting, only the newest is written.
    void write_audio(Bytes packet);

    /// Drops the connection, and looks for the phone again.
    void disconnect();
    /// Drops the connection, and stops looking until the next `scan`.
    void stop();

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace kavex::ble
