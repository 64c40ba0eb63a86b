#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "clock.hpp"

namespace kavex::app {

/// A WebSocket client. It belongs to one thread, but for `wake`.
class RelaySocket {
public:
    enum class Kind {
        Text,
        Binary,
        Heartbeat,  ///< A ping, which has been answered, or a pong.
        Woken,
        TimedOut,
        Closed,  ///< By the other side, or by any failure.
    };

    struct Message {
        Kind kind = Kind::Text;
        std::string data;
    };

    virtual ~RelaySocket() = default;

    /// Drops any earlier connection and makes a new one. `stop`, with a `wake`, cuts this and later sends
    /// short.
    [[nodiscard]] virtual bool open(const std::string& host, const std::string& target,
                                    std::stop_token stop) = 0;

    /// Takes a text or a binary message.
    [[nodiscard]] virtual bool send(const Message& message) = 0;

    [[nodiscard]] virtual Message receive(Instant deadline) = 0;

    /// From any thread: the `receive` under way, or else the next, does not wait.
    virtual void wake() = 0;
};

/// Over TLS on port 443. The server's chain and name are always checked against the system's roots.
std::unique_ptr<RelaySocket> make_tls_socket();

}  // namespace kavex::app
