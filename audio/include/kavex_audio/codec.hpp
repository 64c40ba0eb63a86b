#pragma once

#include <memory>
#include <optional>
#include <span>

#include "kavex_audio/sample.hpp"
#include "kavex_base/bytes.hpp"

struct OpusDecoder;
struct OpusEncoder;

/// The codings of the voice on the link. Needs only the library `kavex_audio_codec`.
namespace kavex::audio {

struct OpusRelease {
    void operator()(::OpusEncoder* state) const;
    void operator()(::OpusDecoder* state) const;
};

class OpusEncoder {
public:
    static constexpr std::size_t max_packet_size = 400;

    /// `bitrate` is in bits per second.
    [[nodiscard]] static Result<OpusEncoder> create(std::int32_t bitrate);

    /// Takes exactly `frame_size` samples.
    [[nodiscard]] Result<Bytes> encode(std::span<const Sample> frame);

private:
    explicit OpusEncoder(::OpusEncoder* state) : state_(state) {}

    std::unique_ptr<::OpusEncoder, OpusRelease> state_;
};

class OpusDecoder {
public:
    [[nodiscard]] static Result<OpusDecoder> create();

    /// Gives at most 60 ms. Without a packet it makes up one frame in place of a lost one.
    /// The decoder stays usable after a failure.
    [[nodiscard]] Result<Samples> decode(std::optional<ByteView> packet);

private:
    explicit OpusDecoder(::OpusDecoder* state) : state_(state) {}

    std::unique_ptr<::OpusDecoder, OpusRelease> state_;
};

/// Expands G.711 µ-law at 8 kHz into two samples a byte.
Samples ulaw_to_16k(ByteView bytes);

}  // namespace kavex::audio
