#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Makes the event log safe to share, and cuts it to size for its way through the phone.
namespace kavex::engine::logrelay {

/// Hides the personal part of e-mail addresses, all but two digits of phone numbers, and the middle of
/// hardware addresses.
std::string masked(std::string_view line);

/// `first`, then the body in pages of at most `max_size` bytes, the newest lines first. A page begins
/// with a line unless one line fills it.
std::vector<std::string> segments(std::string first, std::string_view body, std::size_t max_size);

struct Piece {
    std::size_t size = 0;  ///< 0 when nothing fits.
    bool last = false;

    bool operator==(const Piece&) const = default;
};

/// How many of the `left` bytes of a page go into its next "lg_part" message, so that the message, once
/// sealed, is at most `budget` bytes.
Piece take(std::size_t left, std::size_t budget, std::size_t id_length, std::size_t page, std::size_t piece);

}  // namespace kavex::engine::logrelay
