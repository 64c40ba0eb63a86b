/*
 * Packs several voice frames into one packet and takes them out again. After a byte for the kind
 * and one for the count, each frame follows as a 16-bit little-endian length and its bytes, so one
 * kind covers the whole packet.
 */
#include "kavex_core/wire.hpp"

namespace kavex::core {
namespace {

constexpr std::size_t header_size = 2;  // the kind, and the number of frames
using FrameLength = std::uint16_t;

}  // namespace

Bytes voice_build(std::uint8_t kind, std::span<const Bytes> frames) {
    Bytes packet{std::byte{kind}, static_cast<std::byte>(frames.size())};
    for (const Bytes& frame : frames) {
        append(packet, little_endian(static_cast<FrameLength>(frame.size())));
        append(packet, frame);
    }
    return packet;
}

std::vector<VoiceFrame> voice_parse(ByteView packet, std::size_t offset) {
    if (packet.size() < offset + header_size) return {};
    const auto kind = std::to_integer<std::uint8_t>(packet[offset]);
    const auto count = std::to_integer<std::size_t>(packet[offset + 1]);

    std::vector<VoiceFrame> frames;
    ByteView rest = packet.subspan(offset + header_size);
    while (frames.size() < count && rest.size() >= sizeof(FrameLength)) {
        const auto length = read_little_endian<FrameLength>(rest);
        rest = rest.subspan(sizeof(FrameLength));
        // A packet cut short gives the frames that arrived whole: with a count of 3 and data for
        // two, two come back.
        if (rest.size() < length) break;
        frames.push_back({kind, rest.first(length)});
        rest = rest.subspan(length);
    }
    return frames;
}

}  // namespace kavex::core
