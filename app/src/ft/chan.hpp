#pragma once

#include <memory>
#include <stop_token>

#include "kavex_base/json.hpp"
#include "kavex_core/ft.hpp"
#include "kavex_engine/ft.hpp"

#include "stop.hpp"

namespace kavex::app::ft {

inline constexpr std::uint8_t json_frame = 1;
inline constexpr std::uint8_t data_frame = 2;

/// One sealed TCP connection to the phone's file server, for one thread at a time. Dropping it closes it.
/// All frames, in both directions, are sealed and opened in place in one buffer.
class Chan {
public:
    static constexpr Duration usual_limit = 5s;

    /// Connects within `limit`, and makes the handshake. A stop of `interrupt`, now or at any later time,
    /// breaks the channel.
    [[nodiscard]] static Outcome<Chan> open(const engine::FtServer& server, const std::string& host,
                                            Duration limit, const std::stop_token& interrupt);

    Chan(Chan&&) noexcept;
    Chan& operator=(Chan&&) noexcept;
    ~Chan();

    void set_read_timeout(Duration limit) const;

    /// The payload lasts until the channel is used again.
    [[nodiscard]] Outcome<core::ft::Frame> recv();
    /// The next frame, which must be JSON. Its "err" is the phone's refusal.
    [[nodiscard]] Outcome<Json> reply();
    /// Sends `request`, and gives its `reply`.
    [[nodiscard]] Outcome<Json> ask(const Json& request);

    /// Where to put the payload of the frame that `send_room` then sends.
    [[nodiscard]] std::span<std::byte> room_for(std::size_t size);
    [[nodiscard]] Outcome<> send_room(std::uint8_t kind);

private:
    struct Socket;

    Chan(std::unique_ptr<Socket> socket, core::ft::Handshake keys, std::stop_token interrupt);

    std::span<std::byte> buffer(std::size_t size);

    std::unique_ptr<Socket> socket_;
    core::ft::Handshake keys_;
    std::stop_token interrupt_;
    Bytes buffer_;  ///< Only ever grows.
    std::size_t room_size_ = 0;
};

[[nodiscard]] Outcome<Json> parse_payload(ByteView payload);

}  // namespace kavex::app::ft
