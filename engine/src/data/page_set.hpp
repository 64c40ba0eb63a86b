#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "kavex_base/bytes.hpp"
#include "kavex_base/json.hpp"

namespace kavex::engine {

/// Collects the pages of one of the phone's lists, which may come in any order.
class PageSet {
public:
    /// A collection that takes more memory than this is dropped.
    static constexpr std::size_t max_size = 64_MiB;

    /// Gives the rows of the whole list when this page completes it. A page of another version or page
    /// count starts the collection over.
    [[nodiscard]] std::optional<Json::Array> add(const Json& page);

    // These describe the list that `add` has just given.
    [[nodiscard]] const std::string& version() const { return version_; }
    /// Null without one.
    [[nodiscard]] const Json& own_card() const { return own_card_; }
    /// False when the rows only add to what we hold.
    [[nodiscard]] bool full() const { return full_; }

private:
    Json::Array take_rows();

    std::string version_;
    std::int64_t page_count_ = 0;
    Json own_card_;
    std::map<std::int64_t, Json::Array> pages_;
    std::size_t size_ = 0;
    bool full_ = false;
};

}  // namespace kavex::engine
