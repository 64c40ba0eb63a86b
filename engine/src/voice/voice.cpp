#include "voice/voice.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <fmt/core.h>

#include "kavex_core/wire.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t seq_size = sizeof(std::uint16_t);
constexpr std::uint8_t kind_ulaw = 0;
constexpr std::uint8_t kind_opus = 1;

// In bits per second, for 1 to 4 frames a packet. The phone packs more frames when the link is tight.
constexpr std::array bitrates{24'000, 16'000, 12'000, 10'000};
constexpr int packets_before_following = 3;

constexpr audio::Sample mic_limit = 29'490;  // nine tenths of full scale: the codec overshoots
constexpr int audible_level = 300;

constexpr int max_counted_gap = 100;  // packets; a longer one is a new start rather than a loss
// Caps the made-up sound for one gap: ten lost packets of four frames give 20 frames rather than
// 40, though all ten count as lost.
constexpr std::size_t max_concealed_frames = 20;

bool is_audible(const audio::Samples& frame) {
    return std::ranges::any_of(frame, [](audio::Sample sample) { return std::abs(sample) >= audible_level; });
}

// The sequence number is a fixed zero and doesn't come from `next_seq_`, so reports leave no holes
// in the numbering of the audio packets.
Bytes report(std::string_view name, ByteView body) {
    return concat({little_endian<std::uint16_t>(0), core::voice_build(kind_opus, {}), bytes_of(name), body});
}

}  // namespace

audio::Result<Voice> Voice::create() {
    auto encoder = audio::OpusEncoder::create(bitrates.front());
    if (!encoder) return std::unexpected{encoder.error()};
    auto decoder = audio::OpusDecoder::create();
    if (!decoder) return std::unexpected{decoder.error()};
    return Voice{std::move(*encoder), std::move(*decoder)};
}

std::optional<Bytes> Voice::on_mic(std::span<const audio::Sample> frame) {
    if (frame.size() != audio::frame_size) return std::nullopt;
    std::array<audio::Sample, audio::frame_size> limited{};
    // While muted the zeroed array is encoded as it stands, so the numbering and the encoder's
    // state run on without a break.
    if (!muted_) {
        std::ranges::transform(frame, limited.begin(), [](audio::Sample sample) {
            return std::clamp<audio::Sample>(sample, -mic_limit, mic_limit);
        });
    }

    auto encoded = encoder_.encode(limited);
    if (!encoded) return std::nullopt;
    pending_.push_back(std::move(*encoded));
    if (pending_.size() < frames_per_packet_) return std::nullopt;

    Bytes packet = concat({little_endian(next_seq_++), core::voice_build(kind_opus, pending_)});
    pending_.clear();
    ++packets_out_;
    return packet;
}

Rx Voice::on_packet(ByteView packet) {
    const auto frames = core::voice_parse(packet, seq_size);
    if (frames.empty()) return {};

    const auto seq = read_little_endian<std::uint16_t>(packet);
    // After 65535, number 1 gives a difference of -65534, which as 16 bits is 2: one packet was
    // lost. A repeat gives 0 and a late packet a negative gap, and both are dropped.
    const int gap = last_seq_ ? static_cast<std::int16_t>(seq - *last_seq_) : 1;  // the numbers wrap
    if (gap <= 0) return {};
    last_seq_ = seq;
    ++packets_in_;

    Rx rx{.fresh = true};
    // The size of the lost packets isn't known, so they are taken to be as long as this one: a gap
    // of 4 with two frames a packet makes up 6 frames.
    if (gap <= max_counted_gap) conceal(gap - 1, frames.size(), rx);
    // A packet of more than four frames is still decoded whole, but ours never grow past the last
    // entry in `bitrates`.
    follow_packet_size(std::min(frames.size(), bitrates.size()));
    for (const auto& [kind, bytes] : frames) {
        auto samples = decode(kind, bytes);
        if (!samples) continue;
        if (!heard_sound_ && is_audible(*samples)) heard_sound_ = rx.first_sound = true;
        rx.frames.push_back(std::move(*samples));
    }
    return rx;
}

void Voice::conceal(std::size_t packets, std::size_t frames_each, Rx& rx) {
    packets_lost_ += static_cast<std::uint32_t>(packets);
    for (std::size_t i = 0; i < std::min(packets * frames_each, max_concealed_frames); ++i) {
        if (auto samples = decoder_.decode(std::nullopt)) rx.frames.push_back(std::move(*samples));
    }
}

void Voice::follow_packet_size(std::size_t frames) {
    if (frames == frames_per_packet_) {
        streak_ = 0;
        return;
    }
    // The streak has to be unbroken: sending 1 and receiving 2, 2, 3, 2, 2, 2 counts 1, 2, 1, 1,
    // 2, 3 and switches only at the last.
    streak_ = frames == candidate_ ? streak_ + 1 : 1;
    candidate_ = frames;
    if (streak_ < packets_before_following) return;

    streak_ = 0;
    auto encoder = audio::OpusEncoder::create(bitrates[frames - 1]);
    // On failure the old encoder and the old size stay together, and three more packets are needed
    // before the next try.
    if (!encoder) return;
    encoder_ = std::move(*encoder);
    frames_per_packet_ = frames;
    pending_.clear();
}

std::optional<audio::Samples> Voice::decode(std::uint8_t kind, ByteView frame) {
    if (kind == kind_ulaw) return audio::ulaw_to_16k(frame);
    if (kind != kind_opus) return std::nullopt;
    auto samples = decoder_.decode(frame);
    return samples ? std::optional{std::move(*samples)} : std::nullopt;
}

Bytes Voice::vq_packet() const {
    constexpr std::uint8_t closing_byte = 1;
    return report(
        "vq", concat({little_endian(packets_in_), little_endian(packets_out_), little_endian(closing_byte)}));
}

std::string Voice::summary() const {
    return fmt::format("voice in={} out={} lost={} heard_sound={}", packets_in_, packets_out_, packets_lost_,
                       heard_sound_);
}

Bytes flow_packet(std::uint64_t rx_bytes) {
    return report("rx", little_endian(rx_bytes));
}

}  // namespace kavex::engine
