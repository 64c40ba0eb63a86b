/*
 * Builds and reads the datagrams of the wifi path: four magic bytes, a type byte and a body.
 * Hellos and audio are built here; replies, audio and other packets are read, and parse turns the
 * rest away. A reply has to repeat the token, while the bodies of the other two are checked for
 * length alone.
 */
#include "kavex_core/wifi.hpp"

#include "kavex_core/crypto.hpp"

namespace kavex::core::wifi {
namespace {

constexpr std::string_view magic = "KvW1";

enum class Type : std::uint8_t { Hello = 1, Reply, Audio, Other };

constexpr std::size_t min_audio_payload = 20;  // a counter and a tag
constexpr std::size_t min_other_payload = 3;

Bytes datagram_of(Type type, ByteView body) {
    return concat({bytes_of(magic), ByteArray<1>{static_cast<std::byte>(type)}, body});
}

std::optional<Datagram> parse_reply(ByteView body, const Token& token) {
    if (body.size() < token.size() || !ct_eq(body.first(token.size()), token)) return std::nullopt;
    const ByteView flag = body.subspan(token.size());
    if (flag.size() > 1) return std::nullopt;
    // A missing flag stays distinct from a false one: no byte gives an empty flag, byte 1 gives
    // true, and another value gives false.
    return flag.empty() ? Reply{} : Reply{flag.front() == std::byte{1}};
}

}  // namespace

Bytes hello(const Token& token, std::optional<bool> good) {
    Bytes datagram = datagram_of(Type::Hello, token);
    if (good) datagram.push_back(static_cast<std::byte>(*good));
    return datagram;
}

Bytes audio(ByteView sealed_packet) {
    return datagram_of(Type::Audio, sealed_packet);
}

std::optional<Datagram> parse(ByteView datagram, const Token& token) {
    if (datagram.size() <= magic.size() || !text_of(datagram).starts_with(magic)) return std::nullopt;
    // Byte values without a name can be held by the enum too; they match no case below and end in
    // nullopt.
    const auto type = static_cast<Type>(datagram[magic.size()]);
    const ByteView body = datagram.subspan(magic.size() + 1);
    if (type == Type::Reply) return parse_reply(body, token);
    if (type == Type::Audio && body.size() >= min_audio_payload) return Audio{body};
    if (type == Type::Other && body.size() >= min_other_payload) return Other{body};
    return std::nullopt;
}

std::optional<std::uint32_t> counter(ByteView payload) {
    if (payload.size() < sizeof(std::uint32_t)) return std::nullopt;
    return read_little_endian<std::uint32_t>(payload);
}

}  // namespace kavex::core::wifi
