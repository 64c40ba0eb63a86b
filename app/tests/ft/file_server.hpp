#pragma once

#include <atomic>
#include <functional>

#include <netinet/in.h>

#include "kavex_base/json.hpp"
#include "kavex_base/socket.hpp"
#include "kavex_base/thread_group.hpp"
#include "kavex_core/ft.hpp"
#include "kavex_engine/ft.hpp"

namespace kavex::app::ft {

/// The server's end of one channel. Once the connection has failed, it reads nothing and writes in vain.
class Peer {
public:
    Peer(const TcpStream& stream, const core::Key& receiving, const core::Key& sending)
        : stream_(stream),
          receiving_(core::Algorithm::Aes256Gcm, receiving),
          sending_(core::Algorithm::Aes256Gcm, sending) {}

    /// Null when the connection has ended. Data frames before the message are appended to `data`.
    Json receive(Bytes* data = nullptr) {
        while (const auto body = read_body()) {
            const auto plain = receiving_.open_in_place(core::counter_nonce(0, received_++), *body).value();
            if (plain[0] == std::byte{1}) return Json::parse(text_of(plain.subspan(1))).value();
            if (data) append(*data, plain.subspan(1));
        }
        return nullptr;
    }

    /// Reads so many bytes of data without opening their frames.
    void skip_data(std::size_t size) {
        while (size > 0) {
            const auto body = read_body();
            if (!body) return;
            size -= body->size() - 1 - core::tag_size;
            ++received_;
        }
    }

    void reply(const Json& message) { send(1, bytes_of(message.dump())); }

    void send_data(ByteView data) {
        for (std::size_t at = 0; at < data.size(); at += 512_KiB) {
            send(2, data.subspan(at, std::min(512_KiB, data.size() - at)));
        }
    }

    /// A whole, honest answer to a "get" of `data` from a file of `file_size`.
    void send_segment(ByteView data, Json file_size = nullptr) {
        reply({{"size", std::move(file_size)}});
        send_data(data);
        reply({{"sha", hex(core::sha256(data))}});
    }

    /// Says nothing until the other side hangs up.
    void stall() { receive(); }
    void hang_up() const { stream_.shutdown(); }

private:
    std::optional<std::span<std::byte>> read_body() {
        ByteArray<4> length;
        if (!stream_.fd().read_exact(length)) return std::nullopt;
        const auto body = std::span{buffer_}.first(read_big_endian<std::uint32_t>(length));
        if (!stream_.fd().read_exact(body)) return std::nullopt;
        return body;
    }

    void send(std::uint8_t kind, ByteView payload) {
        const auto frame = std::span{buffer_}.first(payload.size() + core::ft::frame_overhead);
        std::ranges::copy(payload, frame.subspan(core::ft::payload_offset).begin());
        core::ft::frame_in_place(sending_, kind, frame);
        std::ignore = stream_.fd().send_all(frame);
    }

    const TcpStream& stream_;
    core::Cipher receiving_;
    std::uint64_t received_ = 0;
    core::ft::Aead sending_;
    Bytes buffer_ = Bytes(core::ft::max_payload + core::ft::frame_overhead);
};

/// A file server on the loopback address that answers by a script, each channel on a thread of its own.
class FileServer {
public:
    using Script = std::function<void(Peer&, const Json& request)>;

    explicit FileServer(Script script) : script_(std::move(script)) {}

    [[nodiscard]] engine::FtServer address() const {
        return {.hosts{"127.0.0.1"}, .port = listener_.port(), .id = std::string{id}, .key = key_};
    }

    /// Channels that were opened so far, and those of them that are still open.
    [[nodiscard]] int channels_opened() const { return opened_; }
    [[nodiscard]] int channels_open() const { return open_; }

private:
    static constexpr std::string_view id = "transfer";

    void accept(const std::stop_token& stop) {
        const std::stop_callback wake{stop, [this] { listener_.shutdown(); }};
        ThreadGroup channels;
        while (auto caller = listener_.accept()) {
            std::ignore =
                channels.start("server", [this, stream = std::move(caller->stream)](const auto& done) {
                    const std::stop_callback hang_up{done, [&] { stream.shutdown(); }};
                    ++opened_, ++open_;
                    serve(stream);
                    --open_;
                });
        }
    }

    void serve(const TcpStream& stream) const {
        ByteArray<4 + id.size() + 16> hello;
        if (!stream.fd().read_exact(hello)) return;
        const auto theirs = std::span{hello}.last(16);
        const Bytes ours = core::random(16);
        const auto proof = core::hmac(key_, {bytes_of("S"), bytes_of(id), theirs, ours});
        core::Digest their_proof;
        if (!stream.fd().send_all(concat({bytes_of("KvF1"), ours, proof}))) return;
        if (!stream.fd().read_exact(their_proof)) return;

        Peer peer{stream, core::hmac(key_, {bytes_of("c2s"), theirs, ours}),
                  core::hmac(key_, {bytes_of("s2c"), theirs, ours})};
        for (Json request = peer.receive(); !request.is_null(); request = peer.receive())
            script_(peer, request);
    }

    Script script_;
    core::Key key_ = core::random<32>();
    std::atomic<int> opened_ = 0;
    std::atomic<int> open_ = 0;
    TcpListener listener_ = TcpListener::bind({.host{INADDR_LOOPBACK}}).value();
    std::jthread acceptor_{std::bind_front(&FileServer::accept, this)};
};

}  // namespace kavex::app::ft
