#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/fd.hpp"
#include "kavex_base/json.hpp"

/// How messages and voice are made to fit the link that they travel on.
namespace kavex::core {

/// A link whose values are smaller than this can't carry our fragments.
inline constexpr std::size_t min_value_size = 130;

/// A receiver drops a message of more "frag" messages than this.
inline constexpr std::size_t max_pieces = 200;

/// A message that would take more than `max_pieces` on its link.
struct TooLong {
    std::size_t bytes = 0;  ///< Of its text.
};

/// The message as one frame, or as "frag" messages when it is longer than `value_size` bytes. Refused
/// when it needs more of them than a receiver joins: sent, it would be lost without a word.
[[nodiscard]] std::expected<std::vector<Bytes>, TooLong> encode(const Json& message, std::size_t value_size);

/// Joins the "frag" messages of one link.
class Reassembler {
public:
    struct Unproven {
        std::optional<Json> message;
        bool overflow = false;  ///< All pending pieces were dropped; the link should be closed.
    };

    /// Gives a whole message as it is, and a fragmented one with its last piece.
    [[nodiscard]] std::optional<Json> accept(Json frame);
    /// The same under much tighter limits, for a peer that has not yet shown who it is.
    [[nodiscard]] Unproven accept_unproven(Json frame);

private:
    using Pieces = std::vector<std::optional<std::string>>;

    struct Group {
        std::string id;
        Pieces pieces;

        [[nodiscard]] std::size_t piece_bytes() const;
    };

    [[nodiscard]] std::optional<Json> add_piece(const Json& fragment);
    void drop_oldest_excess();

    std::list<Group> groups_;  // oldest first
};

/// Raw DEFLATE, without a wrapper.
Bytes deflate(ByteView plain);
/// Nothing for damaged input, or for more than 16 MiB of output.
[[nodiscard]] std::optional<Bytes> inflate(ByteView deflated);

struct VoiceFrame {
    std::uint8_t kind = 0;
    ByteView bytes;  ///< Points into the parsed packet.
};

/// Takes at most 255 frames of at most 65535 bytes.
Bytes voice_build(std::uint8_t kind, std::span<const Bytes> frames);
/// The whole frames of the voice packet that begins at `offset`; a truncated one ends the list.
std::vector<VoiceFrame> voice_parse(ByteView packet, std::size_t offset);

/// Reads one length-prefixed frame, or nothing when the stream ends between frames. `cap` gives the
/// largest length; it is asked once the length is in, since it may have risen during the wait.
[[nodiscard]] IoResult<std::optional<Bytes>> read_frame(const Fd& stream,
                                                        const std::function<std::size_t()>& cap);

}  // namespace kavex::core
