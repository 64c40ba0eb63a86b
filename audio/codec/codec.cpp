/*
 * Wraps the Opus encoder and decoder for 16 kHz mono and expands µ-law bytes to the same rate.
 * Unique pointers own the Opus states, and the library's error codes become texts. Each voice
 * stream needs its own object, kept from frame to frame, because Opus carries state between
 * packets.
 */
#include "kavex_audio/codec.hpp"

#include <fmt/core.h>
#include <opus.h>

#include "kavex_base/time.hpp"

namespace kavex::audio {

namespace {

constexpr int mono = 1;
constexpr int no_error_correction = 0;
constexpr std::size_t max_decoded_size = samples_in(60ms);

std::unexpected<std::string> codec_error(int code) {
    return std::unexpected<std::string>{opus_strerror(code)};
}

// µ-law bytes are stored inverted: after the flip come a sign bit, three bits of shift and four of
// step. 0xFF gives 132 - 132 = 0; 0x00 gives 252 << 7 = 32256 and so -32124.
int expand_ulaw(std::byte byte) {
    constexpr int bias = 132;
    const auto code = std::to_integer<int>(~byte);
    const int magnitude = ((code & 0x0F) * 8 + bias) << ((code & 0x70) >> 4);
    return (code & 0x80) != 0 ? bias - magnitude : magnitude - bias;
}

}  // namespace

void OpusRelease::operator()(::OpusEncoder* state) const {
    opus_encoder_destroy(state);
}

void OpusRelease::operator()(::OpusDecoder* state) const {
    opus_decoder_destroy(state);
}

Result<OpusEncoder> OpusEncoder::create(std::int32_t bitrate) {
    int status = OPUS_OK;
    // Owned before the status is checked, so a state whose bitrate is refused is freed on return.
    OpusEncoder encoder{opus_encoder_create(call_rate, mono, OPUS_APPLICATION_VOIP, &status)};
    if (status == OPUS_OK) status = opus_encoder_ctl(encoder.state_.get(), OPUS_SET_BITRATE(bitrate));
    if (status != OPUS_OK) return codec_error(status);
    return encoder;
}

Result<Bytes> OpusEncoder::encode(std::span<const Sample> frame) {
    if (frame.size() != frame_size) {
        return std::unexpected{fmt::format("a frame is {} samples, got {}", frame_size, frame.size())};
    }
    Bytes packet(max_packet_size);
    const int size = opus_encode(state_.get(), frame.data(), frame_size, c_buffer(packet), max_packet_size);
    if (size < 0) return codec_error(size);
    packet.resize(size);
    return packet;
}

Result<OpusDecoder> OpusDecoder::create() {
    int status = OPUS_OK;
    OpusDecoder decoder{opus_decoder_create(call_rate, mono, &status)};
    if (status != OPUS_OK) return codec_error(status);
    return decoder;
}

Result<Samples> OpusDecoder::decode(std::optional<ByteView> packet) {
    // The library would take an empty packet for a lost one.
    if (packet && packet->empty()) return codec_error(OPUS_INVALID_PACKET);

    const ByteView bytes = packet.value_or(ByteView{});
    // For a lost packet Opus fills the length it is given, so that must be one frame of 320
    // samples, not the full 960.
    Samples samples(packet ? max_decoded_size : frame_size);
    const int count = opus_decode(state_.get(), c_bytes(bytes), saturating_cast<opus_int32>(bytes.size()),
                                  samples.data(), static_cast<int>(samples.size()), no_error_correction);
    if (count < 0) return codec_error(count);
    samples.resize(count);
    return samples;
}

Samples ulaw_to_16k(ByteView bytes) {
    Samples samples;
    samples.reserve(2 * bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int sample = expand_ulaw(bytes[i]);
        // The last byte has no successor and is repeated: 0 and 32124 become 0, 16062, 32124,
        // 32124.
        const int next = i + 1 < bytes.size() ? expand_ulaw(bytes[i + 1]) : sample;
        samples.push_back(static_cast<Sample>(sample));
        samples.push_back(static_cast<Sample>((sample + next) / 2));
    }
    return samples;
}

}  // namespace kavex::audio
