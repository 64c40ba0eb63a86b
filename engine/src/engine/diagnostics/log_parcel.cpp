/*
 * Builds the log as separately compressed segments and hands them out piece by piece as messages.
 * The constructor masks and cuts the notes; next_part then advances through the current segment,
 * and seek goes back or ahead to the start of one. page_, offset_ and piece_ together mark the
 * position.
 */
#include "engine/diagnostics/log_parcel.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_core/wire.hpp"

#include "data/log_pages.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_segment = 32_KiB;

}  // namespace

LogParcel::LogParcel(std::string header, std::span<const std::string> notes) {
    std::string body;
    for (const std::string& note : notes) body += logrelay::masked(note) + '\n';
    for (const std::string& segment : logrelay::segments(std::move(header), body, max_segment)) {
        segments_.push_back(core::deflate(bytes_of(segment)));
    }
}

std::size_t LogParcel::bytes_before(std::size_t page) const {
    std::size_t bytes = 0;
    for (const Bytes& segment : std::span{segments_}.first(page)) bytes += segment.size();
    return bytes;
}

std::size_t LogParcel::percent() const {
    if (total() == 0) return 0;
    // With 10000 bytes in all, 3000 in earlier segments and 500 sent of this one, this gives 35.
    return std::min<std::size_t>(100 * (bytes_before(page_) + offset_) / total(), 99);
}

void LogParcel::seek(std::size_t page) {
    page_ = std::min(page, segments_.size());
    offset_ = 0;
    piece_ = 0;
}

std::optional<Json> LogParcel::next_part(std::string_view id, std::size_t budget) {
    // Needs a segment at page_, so callers must check all_sent() first.
    const ByteView rest = std::span{segments_[page_]}.subspan(offset_);
    const auto [size, last] = logrelay::take(rest.size(), budget, id.size(), page_, piece_);
    if (size == 0) return std::nullopt;

    Json part{{"t", "lg_part"}, {"id", id}, {"pg", page_}, {"i", piece_}, {"d", b64(rest.first(size))}};
    offset_ += size;
    ++piece_;
    ++parts_;
    if (last) {
        // piece_ is already the count of this segment's pieces here; seek() below sets it back to
        // 0.
        part.set("cnt", piece_);
        seek(page_ + 1);
    }
    return part;
}

}  // namespace kavex::engine
