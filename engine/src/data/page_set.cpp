#include "data/page_set.hpp"

#include <algorithm>
#include <utility>

namespace kavex::engine {
namespace {

/// What a page counts for beside its rows, so that empty pages can't pile up without end.
constexpr std::size_t page_overhead = 1_KiB;

/// About the memory that a value takes.
std::size_t size_of(const Json& value) {
    std::size_t size = sizeof(Json) + value.text().size();
    for (const Json& item : value.items()) size += size_of(item);
    for (const auto& [key, member] : value.members())
        size += sizeof(std::string) + key.size() + size_of(member);
    return size;
}

std::size_t page_size(std::span<const Json> rows) {
    std::size_t size = page_overhead;
    for (const Json& row : rows) size += size_of(row);
    return size;
}

}  // namespace

std::optional<Json::Array> PageSet::add(const Json& page) {
    const std::int64_t count = page["pgs"].as_int().value_or(0);
    const std::int64_t number = page["pg"].as_int().value_or(0);
    if (number < 0 || number >= count) return std::nullopt;

    if (page["v"].text() != version_ || count != page_count_) {
        *this = {};
        version_ = page["v"].text();
        page_count_ = count;
    }
    full_ = page["mode"] != "add";
    if (number == 0) own_card_ = page["me"];

    const auto rows = page["list"].items();
    if (const auto earlier = pages_.find(number); earlier != pages_.end())
        size_ -= page_size(earlier->second);
    size_ += page_size(rows);
    if (size_ > max_size) {
        *this = {};
        return std::nullopt;
    }
    // A new array: a short page would keep the memory of the long one before it, uncounted.
    pages_[number] = Json::Array(rows.begin(), rows.end());
    if (std::ssize(pages_) < page_count_) return std::nullopt;
    return take_rows();
}

Json::Array PageSet::take_rows() {
    Json::Array all;
    for (auto& [number, rows] : pages_) std::ranges::move(rows, std::back_inserter(all));
    pages_.clear();
    size_ = 0;
    return all;
}

}  // namespace kavex::engine
