#include "kavex_base/socket.hpp"

#include <cerrno>

#include <fcntl.h>
#include <fmt/core.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "kavex_base/owned.hpp"

namespace kavex {
namespace {

/// An address as the system calls want it.
struct SystemAddress {
    explicit SystemAddress(SocketAddress address = {})
        : value{.sin_family = AF_INET, .sin_port = htons(address.port), .sin_addr{htonl(address.host.bits)}} {
    }

    sockaddr* get() { return reinterpret_cast<sockaddr*>(&value); }
    [[nodiscard]] SocketAddress ours() const {
        return {.host{ntohl(value.sin_addr.s_addr)}, .port = ntohs(value.sin_port)};
    }

    sockaddr_in value;
    socklen_t size = sizeof value;
};

// Every option here only improves a socket that works without it, so a failure is not reported.
void set_option(const Fd& socket, int level, int name, const auto& value) {
    ::setsockopt(socket.get(), level, name, &value, sizeof value);
}

timeval to_timeval(Duration time) {
    return {.tv_sec = time / 1s, .tv_usec = time % 1s / 1us};
}

IoResult<> wait_for(const Fd& socket, short events, Duration limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    pollfd watched{.fd = socket.get(), .events = events};
    while (true) {
        const auto left = std::max(std::chrono::ceil<Duration>(deadline - Clock::now()), 0ms);
        const int ready = ::poll(&watched, 1, saturating_cast<int>(left.count()));
        if (ready > 0) return {};
        if (ready == 0) return std::unexpected{IoError::from_errno(ETIMEDOUT)};
        if (errno != EINTR) return last_error();
    }
}

IoResult<> finish_connecting(const Fd& socket, Duration limit, const std::stop_token& stop) {
    const std::stop_callback give_up{stop, [&] { ::shutdown(socket.get(), SHUT_RDWR); }};
    if (auto ready = wait_for(socket, POLLOUT, limit); !ready) return ready;
    int code = 0;
    socklen_t size = sizeof code;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &code, &size) != 0) return last_error();
    if (code != 0) return std::unexpected{IoError::from_errno(code)};
    return {};
}

IoResult<TcpStream> connect_to(const sockaddr* address, socklen_t size, Duration limit,
                               const std::stop_token& stop) {
    Fd socket{::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (!socket) return last_error();
    if (::connect(socket.get(), address, size) != 0 && errno != EINPROGRESS) return last_error();
    const auto connected = finish_connecting(socket, limit, stop);
    if (stop.stop_requested()) return std::unexpected{IoError::from_errno(EINTR)};
    if (!connected) return std::unexpected{connected.error()};
    if (::fcntl(socket.get(), F_SETFL, 0) != 0) return last_error();
    return TcpStream{std::move(socket)};
}

}  // namespace

IoResult<TcpStream> TcpStream::connect(SocketAddress to, Duration limit, const std::stop_token& stop) {
    SystemAddress address{to};
    return connect_to(address.get(), address.size, limit, stop);
}

IoResult<TcpStream> TcpStream::connect(const std::string& host, std::uint16_t port, Duration limit,
                                       const std::stop_token& stop) {
    const addrinfo wanted{.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int code = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &first)) {
        return io_error(ErrorKind::Other, fmt::format("address lookup failed: {}", ::gai_strerror(code)));
    }
    const Owned<addrinfo, freeaddrinfo> addresses{first};
    if (!addresses) return io_error(ErrorKind::InvalidInput, "bad address");
    return connect_to(addresses->ai_addr, addresses->ai_addrlen, limit, stop);
}

TcpStream::TcpStream(Fd socket) : socket_(std::move(socket)) {
    set_option(socket_, IPPROTO_TCP, TCP_NODELAY, 1);
}

void TcpStream::set_read_timeout(Duration limit) const {
    set_option(socket_, SOL_SOCKET, SO_RCVTIMEO, to_timeval(limit));
}

void TcpStream::set_write_timeout(Duration limit) const {
    set_option(socket_, SOL_SOCKET, SO_SNDTIMEO, to_timeval(limit));
}

void TcpStream::shutdown() const {
    ::shutdown(socket_.get(), SHUT_RDWR);
}

IoResult<TcpListener> TcpListener::bind(SocketAddress at) {
    constexpr int backlog = 128;
    Fd socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (!socket) return last_error();
    set_option(socket, SOL_SOCKET, SO_REUSEADDR, 1);
    SystemAddress address{at};
    if (::bind(socket.get(), address.get(), address.size) != 0 || ::listen(socket.get(), backlog) != 0 ||
        ::getsockname(socket.get(), address.get(), &address.size) != 0) {
        return last_error();
    }
    return TcpListener{std::move(socket), address.ours().port};
}

IoResult<TcpListener::Caller> TcpListener::accept() const {
    SystemAddress address;
    Fd socket{::accept4(socket_.get(), address.get(), &address.size, SOCK_CLOEXEC)};
    if (!socket) return last_error();
    return Caller{.stream = TcpStream{std::move(socket)}, .address = address.ours()};
}

void TcpListener::shutdown() const {
    ::shutdown(socket_.get(), SHUT_RDWR);
}

IoResult<UdpSocket> UdpSocket::open() {
    Fd socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    SystemAddress any;
    if (!socket || ::bind(socket.get(), any.get(), any.size) != 0) return last_error();
    return UdpSocket{std::move(socket)};
}

void UdpSocket::allow_broadcast() const {
    set_option(socket_, SOL_SOCKET, SO_BROADCAST, 1);
}

bool UdpSocket::send_to(ByteView bytes, SocketAddress to) const {
    SystemAddress address{to};
    return ::sendto(socket_.get(), bytes.data(), bytes.size(), 0, address.get(), address.size) >= 0;
}

IoResult<UdpSocket::Datagram> UdpSocket::receive(std::span<std::byte> buffer, Duration wait) const {
    if (const auto ready = wait_for(socket_, POLLIN, wait); !ready) return std::unexpected{ready.error()};
    SystemAddress sender;
    const ssize_t size =
        ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0, sender.get(), &sender.size);
    // A datagram with a bad checksum wakes the poll and is then thrown away.
    if (size < 0) return std::unexpected{IoError::from_errno(errno == EAGAIN ? ETIMEDOUT : errno)};
    return Datagram{.bytes = buffer.first(size), .sender = sender.ours()};
}

}  // namespace kavex
