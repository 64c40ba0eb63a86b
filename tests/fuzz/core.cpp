// Feeds arbitrary bytes to every decoder that faces the network.

#include "kavex_base/fatal.hpp"
#include "kavex_base/text.hpp"
#include "kavex_core/discovery.hpp"
#include "kavex_core/ft.hpp"
#include "kavex_core/mdns.hpp"
#include "kavex_core/network.hpp"
#include "kavex_core/pair.hpp"
#include "kavex_core/pair_code.hpp"
#include "kavex_core/wifi.hpp"
#include "kavex_core/wire.hpp"

#include "phone_side.hpp"

namespace kavex::core {
namespace {

// Globals of one file are initialised from top to bottom, so the phone exists before the session
// that it sets up. The handshake is done once for all inputs.
PhoneSide phone;
const PeerSession fresh_session = phone.meet();

// Gives the same bytes to each decoder in turn. The results are dropped, since the point is that
// no input brings a decoder down.
void as_datagram(ByteView bytes) {
    parse_mdns_response(bytes);
    voice_parse(bytes, 2);
    std::ignore = parse_reply(bytes, Key{}, ProbeNonce{});
    std::ignore = wifi::parse(bytes, wifi::Token{});
    std::ignore = inflate(bytes);
    std::ignore = ft::finish_handshake(Key{}, {}, ft::HelloNonce{}, bytes, Algorithm::Aes256Gcm);
    std::ignore = parse_qr(text_of(bytes));
    pair_code::read(text_of(bytes));
}

void as_frames(ByteView bytes) {
    // Works on a copy, so what one input does to the session cannot affect the next.
    PeerSession session = fresh_session;
    // Lives across the lines, so that pieces of a message on separate lines can be joined.
    Reassembler reassembler;
    for (const std::string_view line : split(text_of(bytes), '\n')) {
        const auto frame = Json::parse(line);
        const auto message = frame ? reassembler.accept(*frame) : std::nullopt;
        if (!message) continue;
        ensure(Json::parse(message->dump()) == message, "what we write reads back");
        BridgeNet::from_msg(*message);
        // The phone did not seal this message, so neither channel may accept it.
        ensure(!session.open_control(*message) && !session.open_bulk(*message), "nothing forged opens");
    }
    ensure(!session.open_audio(bytes), "nothing forged opens");
    // A genuine message must still open after all the refused ones: a failed attempt may not use
    // up or spoil the session's state.
    ensure(session.open_control(phone.control(1)).has_value(), "the session stays usable");
}

}  // namespace
}  // namespace kavex::core

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span{data, size});
    kavex::core::as_datagram(bytes);
    kavex::core::as_frames(bytes);
    return 0;
}
