#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/time.hpp"

/// What the link needs of the system's Bluetooth. Every operation blocks; UUIDs are in lower case. A sink
/// is called on a thread of the back end, until the object that it was given for is dropped.
namespace kavex::ble {

/// The error is a text for the log or the user.
template <typename T = void>
using Result = std::expected<T, std::string>;

struct Characteristic {
    std::string id;  ///< The back end's name for it.
    std::string uuid;
    bool writable_without_response = false;
};

struct Notification {
    std::string characteristic_id;
    Bytes value;
};

struct ConnectionLost {};

using ConnectionEvent = std::variant<Notification, ConnectionLost>;
using ConnectionSink = std::function<void(ConnectionEvent)>;

enum class Write { WithResponse, WithoutResponse };

/// A connected peripheral. It must not outlive its adapter.
class Peripheral {
public:
    virtual ~Peripheral() = default;

    [[nodiscard]] virtual Result<std::vector<Characteristic>> discover(Duration limit) = 0;
    [[nodiscard]] virtual Result<> subscribe(const Characteristic& characteristic) = 0;
    /// 0 when it is not known.
    [[nodiscard]] virtual std::size_t mtu() const = 0;

    /// Called from a thread of its own, one write at a time. Fails at once when `stop` is requested.
    [[nodiscard]] virtual Result<> write(const Characteristic& characteristic, ByteView value, Write kind,
                                         const std::stop_token& stop) = 0;

    virtual void disconnect(Duration limit) = 0;
};

/// A peripheral was heard, with all that is known of it.
struct Advertisement {
    std::string peripheral_id;
    std::vector<std::string> services;
    std::map<std::uint16_t, Bytes> manufacturer_data;  ///< By company identifier.
};

enum class Power { Unknown, On, Off };

/// The adapter was removed or the system's Bluetooth service ended. No further event comes.
struct AdapterLost {
    std::string why;
};

using AdapterEvent = std::variant<Advertisement, Power, AdapterLost>;
using AdapterSink = std::function<void(AdapterEvent)>;

class Adapter {
public:
    virtual ~Adapter() = default;

    [[nodiscard]] virtual Power power() const = 0;

    /// Succeeds too while a scan is running. Peripherals without the service may be reported as well.
    [[nodiscard]] virtual Result<> start_scan(std::string_view service) = 0;
    virtual void stop_scan() = 0;

    /// A failed attempt is called off: it leaves no connection behind.
    [[nodiscard]] virtual Result<std::unique_ptr<Peripheral>> connect(const std::string& peripheral_id,
                                                                      Duration limit,
                                                                      ConnectionSink sink) = 0;
};

class Central {
public:
    virtual ~Central() = default;

    /// Null when the computer has none. Once `stop` is requested, whatever waits on the adapter or its
    /// peripherals fails at once; only `disconnect` is still carried out.
    [[nodiscard]] virtual Result<std::unique_ptr<Adapter>> first_adapter(AdapterSink sink,
                                                                         const std::stop_token& stop) = 0;
};

}  // namespace kavex::ble
