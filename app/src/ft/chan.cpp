/*
 * Carries encrypted frames over one TCP connection to the phone. `open` connects and shakes hands,
 * after which `ask` sends a JSON request and reads its reply, and `recv` takes further frames.
 * Sending and receiving share one buffer, so each overwrites what the other left there. A stop
 * request shuts the socket down, which ends reads and writes that are blocked.
 */
#include "chan.hpp"

#include <functional>

#include <fmt/core.h>

#include "kavex_base/socket.hpp"

namespace kavex::app::ft {
namespace {

constexpr Duration silence_limit = 30s;

Failure io(const IoError& error) {
    return broken(error.message);
}

// Our hello carries the server's id and a fresh nonce. The phone's answer must pass the check
// against the shared key before our own proof is sent.
Outcome<core::ft::Handshake> shake_hands(const Fd& socket, const engine::FtServer& server) {
    const auto nonce = core::random<sizeof(core::ft::HelloNonce)>();
    if (const auto sent = socket.send_all(core::ft::client_hello(bytes_of(server.id), nonce)); !sent) {
        return io(sent.error());
    }
    ByteArray<core::ft::server_hello_size> hello;
    if (const auto read = socket.read_exact(hello); !read) return io(read.error());

    using enum core::Algorithm;
    // Any cipher name but "chacha" means AES-256-GCM.
    const auto algorithm = server.cipher == "chacha" ? ChaCha20Poly1305 : Aes256Gcm;
    auto keys = core::ft::finish_handshake(server.key, bytes_of(server.id), nonce, hello, algorithm);
    if (!keys) return broken("not our phone (proof wrong)");
    if (const auto sent = socket.send_all(keys->client_mac); !sent) return io(sent.error());
    return std::move(*keys);
}

}  // namespace

/// Apart from the channel, because a stop callback can't move.
struct Chan::Socket {
    // The callback holds `this`, so the object must stay where it was made. If the stop has been
    // requested already, the callback runs right here and the handshake meets a closed connection.
    Socket(TcpStream connected, const std::stop_token& interrupt)
        : stream(std::move(connected)), breaker(interrupt, [this] { stream.shutdown(); }) {}

    // Declared before the breaker and so destroyed after it. The breaker's destructor waits for a
    // callback running on another thread, which therefore finds the stream alive.
    TcpStream stream;
    std::stop_callback<std::function<void()>> breaker;
};

Outcome<Chan> Chan::open(const engine::FtServer& server, const std::string& host, Duration limit,
                         const std::stop_token& interrupt) {
    auto stream = TcpStream::connect(host, server.port, limit, interrupt);
    if (!stream) {
        const IoError& error = stream.error();
        return error.code != 0 ? broken(fmt::format("connect {}", name_of(error.kind))) : io(error);
    }
    stream->set_read_timeout(silence_limit);
    stream->set_write_timeout(silence_limit);
    // Wrapped before the handshake, so that an interrupt can break that too.
    auto socket = std::make_unique<Socket>(std::move(*stream), interrupt);
    auto keys = shake_hands(socket->stream.fd(), server);
    if (!keys) return Failure{keys.error()};
    return Chan{std::move(socket), std::move(*keys), interrupt};
}

Chan::Chan(std::unique_ptr<Socket> socket, core::ft::Handshake keys, std::stop_token interrupt)
    : socket_(std::move(socket)), keys_(std::move(keys)), interrupt_(std::move(interrupt)) {}

// Defaulted here and not in the header, because destroying the owned `Socket` needs its complete
// type.
Chan::Chan(Chan&&) noexcept = default;
Chan& Chan::operator=(Chan&&) noexcept = default;
Chan::~Chan() = default;

void Chan::set_read_timeout(Duration limit) const {
    socket_->stream.set_read_timeout(limit);
}

std::span<std::byte> Chan::buffer(std::size_t size) {
    // Grows but never shrinks, and growing discards the old bytes. A request for 200 bytes after
    // one for 1000 gets the start of the same memory.
    if (buffer_.size() < size) buffer_ = Bytes(size);
    return std::span{buffer_}.first(size);
}

Outcome<core::ft::Frame> Chan::recv() {
    // A socket that is shut down still gives what it had received, which can be megabytes.
    if (interrupt_.stop_requested()) return broken("interrupted");
    const Fd& socket = socket_->stream.fd();
    ByteArray<core::ft::length_size> header;
    if (const auto read = socket.read_exact(header); !read) return io(read.error());
    const auto length = core::ft::frame_len(header);
    // The length is checked before the buffer is sized by it.
    if (!length) return broken("bad frame length");

    const auto body = buffer(*length);
    if (const auto read = socket.read_exact(body); !read) return io(read.error());
    const auto frame = core::ft::open_frame(keys_.receiving, body);
    if (!frame) return broken("bad frame (tag)");
    return *frame;
}

Outcome<Json> Chan::reply() {
    const auto frame = recv();
    if (!frame) return Failure{frame.error()};
    if (frame->kind != json_frame) return broken("expected a reply");
    auto message = parse_payload(frame->payload);
    // A text under "err" turns the reply into a failure, so callers of `ask` see only replies
    // without one.
    if (message && (*message)["err"].is_text()) return refused((*message)["err"].text());
    return message;
}

Outcome<Json> Chan::ask(const Json& request) {
    const std::string text = request.dump();
    std::ranges::copy(bytes_of(text), room_for(text.size()).begin());
    if (const auto sent = send_room(json_frame); !sent) return Failure{sent.error()};
    return reply();
}

std::span<std::byte> Chan::room_for(std::size_t size) {
    // Remembered for `send_room`, which must get the same stretch of the buffer again. The caller
    // fills the span and sends it before any `recv`, which would overwrite it.
    room_size_ = size;
    return buffer(size + core::ft::frame_overhead).subspan(core::ft::payload_offset, size);
}

Outcome<> Chan::send_room(std::uint8_t kind) {
    const auto frame = buffer(room_size_ + core::ft::frame_overhead);
    // Encrypts where the payload lies, with no second copy.
    core::ft::frame_in_place(keys_.sending, kind, frame);
    if (const auto sent = socket_->stream.fd().send_all(frame); !sent) return io(sent.error());
    return {};
}

Outcome<Json> parse_payload(ByteView payload) {
    auto message = Json::parse(text_of(payload));
    // Counts as a broken channel and not as a refusal, so the channel is not used again.
    if (!message) return broken("bad frame (not JSON)");
    return std::move(*message);
}

}  // namespace kavex::app::ft
