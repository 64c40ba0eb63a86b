/*
 * Seals and opens the messages of one session with the keys from the handshake. A nonce is made of
 * the channel and a counter, so a counter must never repeat on a channel under the same key.
 * Control and bulk messages must arrive with rising counters, while audio may arrive out of order
 * within a window. Receiving state moves only after a message has proved authentic, so a forged
 * counter cannot shut out real messages.
 */
#include "kavex_core/session.hpp"

#include <fmt/core.h>

#include "kavex_core/cipher.hpp"

namespace kavex::core {
namespace {

/// The first byte of the nonce. It keeps a message of one channel from opening on another.
enum Channel : std::uint8_t { ControlOut = 1, ControlIn, AudioOut, AudioIn, BulkIn };

using AudioCounter = std::uint32_t;

std::optional<std::int64_t> counter_of(const Json& envelope) {
    const auto counter = envelope["c"].as_int();
    // An empty optional compares as less than 1, so a missing counter is refused like 0 or a
    // negative one.
    return counter >= 1 ? counter : std::nullopt;
}

}  // namespace

Json PeerSession::seal_control(const Json& message) {
    // Raised before use, so the first message has counter 1, the lowest that counter_of() takes.
    const std::uint64_t counter = ++control_sent_;
    const Bytes sealed = gcm_seal(sending_, ControlOut, counter, bytes_of(message.dump()));
    return {{"t", "x"}, {"c", counter}, {"d", b64(sealed)}};
}

std::optional<Json> PeerSession::open_control(const Json& envelope) {
    const auto sealed = unb64(envelope["d"].text());
    if (!sealed) return refuse("b64");
    const auto counter = counter_of(envelope);
    if (!counter) return refuse("counter");
    // Gaps are fine, but a message that arrives after a later one is refused.
    if (*counter <= control_accepted_)
        return refuse(fmt::format("replay {} <= {}", *counter, control_accepted_));
    const auto plain = gcm_open(receiving_, ControlIn, *counter, *sealed);
    if (!plain) return refuse("tag");

    // Moved before parsing: an authentic message that is not JSON has used up its counter as well.
    control_accepted_ = *counter;
    auto message = Json::parse(text_of(*plain));
    if (!message) return refuse("not json");
    return message;
}

std::nullopt_t PeerSession::refuse(std::string reason) {
    last_error_ = std::move(reason);
    return std::nullopt;
}

std::optional<PeerSession::Bulk> PeerSession::open_bulk(const Json& envelope) {
    const auto sealed = unb64(envelope["d"].text());
    const auto counter = counter_of(envelope);
    if (!sealed || !counter || *counter <= bulk_accepted_) return std::nullopt;
    auto content = gcm_open(receiving_, BulkIn, *counter, *sealed);
    if (!content) return std::nullopt;

    bulk_accepted_ = *counter;
    return Bulk{.content = std::move(*content), .deflated = envelope["z"] == 1};
}

// The packet starts with the counter as four little-endian bytes, which the receiver needs to
// build the nonce.
Bytes PeerSession::seal_audio(ByteView voice) {
    const std::uint64_t counter = ++audio_sent_;
    return concat(
        {little_endian(static_cast<AudioCounter>(counter)), gcm_seal(sending_, AudioOut, counter, voice)});
}

std::optional<Bytes> PeerSession::open_audio(ByteView packet) {
    if (packet.size() < sizeof(AudioCounter) + tag_size) return std::nullopt;
    const auto counter = read_little_endian<AudioCounter>(packet);
    if (!audio_accepted_.is_fresh(counter)) return std::nullopt;
    auto voice = gcm_open(receiving_, AudioIn, counter, packet.subspan(sizeof(AudioCounter)));
    if (voice) audio_accepted_.record(counter);
    return voice;
}

// Bit n of seen_ stands for the counter highest_ - n. A negative age is newer than anything seen,
// and one of width or more is too old to tell, so it is refused.
bool PeerSession::ReplayWindow::is_fresh(std::int64_t counter) const {
    const std::int64_t age = highest_ - counter;
    return age < 0 || (age < width && (seen_ >> age & 1) == 0);
}

// Call only for a counter that is_fresh() accepted, or the last shift could be too wide. If 12
// follows 10, the bits move up by two and 10 is now bit 2; 11 is still fresh at bit 1.
void PeerSession::ReplayWindow::record(std::int64_t counter) {
    if (const std::int64_t ahead = counter - highest_; ahead > 0) {
        // A shift by the full width of the integer would be undefined, and nothing seen would
        // remain in the window anyway.
        seen_ = ahead < width ? seen_ << ahead : 0;
        highest_ = counter;
    }
    seen_ |= std::uint64_t{1} << (highest_ - counter);
}

}  // namespace kavex::core
