/*
 * Splits a JSON message that is too long for one frame into fragments and joins them again. The
 * fragments of a message share a random id, and each has its index and the total count.
 * Reassembler collects them in one group per id, oldest first, and gives out the message when the
 * last piece arrives. Unfinished groups are bounded: accept drops the oldest, while
 * accept_unproven has tighter limits and clears them all.
 */
#include <algorithm>

#include "kavex_base/text.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_core/wire.hpp"

namespace kavex::core {
namespace {

// Fragments are not sealed, so even on a secure link anyone on the path can send them.
constexpr std::size_t max_groups = 16;
constexpr std::size_t max_bytes = 8_MiB;
constexpr std::size_t max_unproven_groups = 4;
constexpr std::size_t max_unproven_bytes = 64_KiB;

/// In characters. The margin is for the fragment's own keys and for escapes in the piece.
std::size_t piece_size(std::size_t value_size) {
    constexpr std::size_t margin = 100;
    constexpr std::size_t small_link = 360;
    if (value_size > small_link) return value_size - margin;
    // A value size of 361 gives pieces of 261 characters, but 360 is first cut to 220 and gives
    // 120. min_value_size must lie above the margin, or no piece could hold anything, and must not
    // exceed 220.
    return std::clamp<std::size_t>(value_size, min_value_size, 220) - margin;
}

// The pieces are views into `text`, which must outlive them. `characters` must not be zero, or the
// loop would never advance.
std::vector<std::string_view> cut(std::string_view text, std::size_t characters) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        pieces.push_back(first_chars(text, characters));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

}  // namespace

std::expected<std::vector<Bytes>, TooLong> encode(const Json& message, std::size_t value_size) {
    const std::string text = message.dump();
    if (text.size() <= value_size) return std::vector<Bytes>{to_bytes(bytes_of(text))};

    const auto pieces = cut(text, piece_size(value_size));
    if (pieces.size() > max_pieces) return std::unexpected(TooLong{.bytes = text.size()});
    const std::string id = b64(random(6));
    std::vector<Bytes> frames;
    for (const std::string_view piece : pieces) {
        const Json fragment{
            {"t", "frag"}, {"k", id}, {"i", frames.size()}, {"n", pieces.size()}, {"d", piece}};
        frames.push_back(to_bytes(bytes_of(fragment.dump())));
    }
    return frames;
}

std::size_t Reassembler::Group::piece_bytes() const {
    std::size_t bytes = 0;
    for (const auto& piece : pieces) bytes += piece ? piece->size() : 0;
    return bytes;
}

std::optional<Json> Reassembler::accept(Json frame) {
    if (frame["t"] != "frag") return frame;
    // A finished group is already gone when the limits are applied, so its size does not push out
    // others.
    auto message = add_piece(frame);
    drop_oldest_excess();
    return message;
}

Reassembler::Unproven Reassembler::accept_unproven(Json frame) {
    auto message = accept(std::move(frame));
    std::size_t bytes = 0;
    for (const Group& group : groups_) bytes += group.piece_bytes();
    if (groups_.size() <= max_unproven_groups && bytes <= max_unproven_bytes) {
        return {.message = std::move(message)};
    }
    // A message that this very frame completed is discarded too if the remaining groups are over
    // the limit.
    groups_.clear();
    return {.overflow = true};
}

std::optional<Json> Reassembler::add_piece(const Json& fragment) {
    const auto id = fragment["k"].as_text();
    const auto count = fragment["n"].as_int<std::size_t>();
    const auto index = fragment["i"].as_int<std::size_t>();
    // Checked before the count sizes the group and the index picks a slot in it.
    if (!id || !count || !index || *count > max_pieces || *index >= *count) return std::nullopt;

    auto group = std::ranges::find(groups_, *id, &Group::id);
    if (group == groups_.end()) group = groups_.insert(group, {.id = *id, .pieces = Pieces(*count)});
    // A later fragment must repeat the count of the first, or its index could lie beyond the
    // pieces.
    if (group->pieces.size() != *count || !fragment["d"].is_text()) return std::nullopt;

    // Made anew, not assigned: a short piece would keep the memory of the long one before it, uncounted.
    group->pieces[*index].emplace(fragment["d"].text());
    // Only a piece that has not come is an empty optional; an empty string counts as there.
    if (std::ranges::count(group->pieces, std::optional<std::string>{}) > 0) return std::nullopt;

    std::string text;
    for (const auto& piece : group->pieces) text += *piece;
    groups_.erase(group);
    return Json::parse(text);
}

void Reassembler::drop_oldest_excess() {
    const auto size_of = [](const Group& group) { return group.id.size() + group.piece_bytes(); };
    std::size_t bytes = 0;
    for (const Group& group : groups_) bytes += size_of(group);
    // A single group above the byte limit goes as well. With no groups left the sum is zero, which
    // ends the loop.
    while (groups_.size() > max_groups || bytes > max_bytes) {
        bytes -= size_of(groups_.front());
        groups_.pop_front();
    }
}

}  // namespace kavex::core
