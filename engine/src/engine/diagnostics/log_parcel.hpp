#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/json.hpp"

namespace kavex::engine {

/// The event log, masked and compressed in segments, and how much of it has gone to the phone.
class LogParcel {
public:
    LogParcel() = default;
    LogParcel(std::string header, std::span<const std::string> notes);

    [[nodiscard]] std::size_t segments() const { return segments_.size(); }
    /// The bytes of all segments.
    [[nodiscard]] std::size_t total() const { return bytes_before(segments_.size()); }

    /// The segments that have gone out whole.
    [[nodiscard]] std::size_t page() const { return page_; }
    [[nodiscard]] std::size_t parts() const { return parts_; }
    [[nodiscard]] bool all_sent() const { return page_ == segments_.size(); }
    /// At most 99: only the phone's word makes it 100.
    [[nodiscard]] std::size_t percent() const;

    /// Goes on from the start of that segment.
    void seek(std::size_t page);
    /// The next "lg_part" message, unless `budget` bytes can't carry one.
    [[nodiscard]] std::optional<Json> next_part(std::string_view id, std::size_t budget);

private:
    [[nodiscard]] std::size_t bytes_before(std::size_t page) const;

    std::vector<Bytes> segments_;
    std::size_t page_ = 0;
    std::size_t offset_ = 0;  // within that segment
    std::size_t piece_ = 0;   // likewise
    std::size_t parts_ = 0;   // in all, repeats included
};

}  // namespace kavex::engine
