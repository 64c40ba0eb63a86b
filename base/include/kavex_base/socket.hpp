#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <utility>

#include "kavex_base/fd.hpp"
#include "kavex_base/ipv4.hpp"
#include "kavex_base/time.hpp"

/// Blocking sockets. All are close-on-exec, and none raises SIGPIPE.
namespace kavex {

struct SocketAddress {
    Ipv4 host;
    std::uint16_t port = 0;

    auto operator<=>(const SocketAddress&) const = default;
};

/// One TCP connection, without Nagle's delay. One thread may read while another writes.
class TcpStream {
public:
    /// Gives up after `limit` (`TimedOut`) or as soon as `stop` is requested (`Interrupted`).
    [[nodiscard]] static IoResult<TcpStream> connect(SocketAddress to, Duration limit,
                                                     const std::stop_token& stop = {});
    /// To the first address, IPv4 or IPv6, that the system's resolver gives for `host`. The resolver's
    /// failure is no system error: its `code` is 0.
    [[nodiscard]] static IoResult<TcpStream> connect(const std::string& host, std::uint16_t port,
                                                     Duration limit, const std::stop_token& stop = {});

    explicit TcpStream(Fd socket);

    /// To read from, and to `send_all` to.
    [[nodiscard]] const Fd& fd() const { return socket_; }

    // A read or write that makes no progress for so long fails with `WouldBlock`.
    void set_read_timeout(Duration limit) const;
    void set_write_timeout(Duration limit) const;

    /// Ends both directions, from any thread: whoever waits on the connection wakes up.
    void shutdown() const;

private:
    Fd socket_;
};

class TcpListener {
public:
    struct Caller {
        TcpStream stream;
        SocketAddress address;
    };

    /// Host 0 is every address, and port 0 a free one. A port can be taken again right after a restart.
    [[nodiscard]] static IoResult<TcpListener> bind(SocketAddress at);

    [[nodiscard]] std::uint16_t port() const { return port_; }

    [[nodiscard]] IoResult<Caller> accept() const;

    /// From any thread: the `accept` under way fails, as do all later ones.
    void shutdown() const;

private:
    TcpListener(Fd socket, std::uint16_t port) : socket_(std::move(socket)), port_(port) {}

    Fd socket_;
    std::uint16_t port_;
};

/// An IPv4 datagram socket on a port that the system chose. One thread may receive while others send.
class UdpSocket {
public:
    struct Datagram {
        ByteView bytes;  ///< The filled part of the buffer.
        SocketAddress sender;
    };

    [[nodiscard]] static IoResult<UdpSocket> open();

    void allow_broadcast() const;

    /// Never waits. False when the system did not take the datagram, which is as good as losing it.
    bool send_to(ByteView bytes, SocketAddress to) const;

    /// `TimedOut` when nothing comes within `wait`. A datagram longer than `buffer` is cut short.
    [[nodiscard]] IoResult<Datagram> receive(std::span<std::byte> buffer, Duration wait) const;

private:
    explicit UdpSocket(Fd socket) : socket_(std::move(socket)) {}

    Fd socket_;
};

}  // namespace kavex
