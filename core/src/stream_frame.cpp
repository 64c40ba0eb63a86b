/*
 * Reads one frame: a big-endian length of four bytes, then that many bytes.
 */
#include <fmt/core.h>

#include "kavex_core/wire.hpp"

namespace kavex::core {

IoResult<std::optional<Bytes>> read_frame(const Fd& stream, const std::function<std::size_t()>& cap) {
    ByteArray<sizeof(std::uint32_t)> header;
    const auto filled = stream.read_up_to(header);
    if (!filled) return std::unexpected{filled.error()};
    // The stream ended between two frames, which is no error.
    if (*filled == 0) return std::nullopt;
    if (*filled < header.size()) return io_error(ErrorKind::UnexpectedEof, "truncated frame header");

    const auto length = read_big_endian<std::uint32_t>(header);
    if (length == 0) return io_error(ErrorKind::InvalidData, "empty frame");
    // The limit is asked for after the header has arrived, so it is the current one, and is
    // applied before memory is taken.
    if (const std::size_t limit = cap(); length > limit) {
        return io_error(ErrorKind::InvalidData, fmt::format("frame length {} exceeds {}", length, limit));
    }
    Bytes frame(length);
    if (const auto read = stream.read_exact(frame); !read) return std::unexpected{read.error()};
    return frame;
}

}  // namespace kavex::core
