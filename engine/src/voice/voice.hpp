#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kavex_audio/codec.hpp"
#include "kavex_base/bytes.hpp"

/// A plain audio packet is a 16-bit little-endian sequence number and the frames as `voice_build` lays
/// them out. A packet without frames is a report.
namespace kavex::engine {

/// What one packet from the phone yields.
struct Rx {
    std::vector<audio::Samples> frames;  ///< To be played in order; those made up for lost ones first.
    bool fresh = false;                  ///< It was new and in order.
    bool first_sound = false;            ///< Until now the phone had sent only silence.
};

/// The sound of one call: microphone frames into packets, and the phone's packets into frames.
class Voice {
public:
    [[nodiscard]] static audio::Result<Voice> create();

    /// Packets keep going out while muted, carrying silence.
    void mute(bool on) { muted_ = on; }

    /// Gives a packet once it has enough frames.
    [[nodiscard]] std::optional<Bytes> on_mic(std::span<const audio::Sample> frame);
    [[nodiscard]] Rx on_packet(ByteView packet);

    /// The quality report: how many packets came and went.
    [[nodiscard]] Bytes vq_packet() const;
    /// The same in words, for the event log.
    [[nodiscard]] std::string summary() const;

private:
    Voice(audio::OpusEncoder encoder, audio::OpusDecoder decoder)
        : encoder_(std::move(encoder)), decoder_(std::move(decoder)) {}

    void conceal(std::size_t packets, std::size_t frames_each, Rx& rx);
    void follow_packet_size(std::size_t frames);
    [[nodiscard]] std::optional<audio::Samples> decode(std::uint8_t kind, ByteView frame);

    audio::OpusEncoder encoder_;
    audio::OpusDecoder decoder_;
    bool muted_ = false;
    bool heard_sound_ = false;

    std::vector<Bytes> pending_;  ///< Encoded frames that wait to fill a packet.
    std::size_t frames_per_packet_ = 1;
    std::size_t candidate_ = 1;  ///< Another size that the phone has been using,
    int streak_ = 0;             ///< for so many packets in a row.

    std::uint16_t next_seq_ = 0;
    std::optional<std::uint16_t> last_seq_;
    std::uint32_t packets_in_ = 0;
    std::uint32_t packets_out_ = 0;
    std::uint32_t packets_lost_ = 0;
};

/// The report of how many bytes of control frames have come in this session.
Bytes flow_packet(std::uint64_t rx_bytes);

}  // namespace kavex::engine
