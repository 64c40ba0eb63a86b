#include "data/row_finder.hpp"

#include <algorithm>

#include "data/text_identity.hpp"

namespace kavex::engine {

RowFinder::RowFinder(std::span<const SmsRow> rows, const std::function<Content(const SmsRow&)>& content_of)
    : rows_(rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) by_content_[content_of(rows[i])].push_back(i);
}

RowFinder::Places RowFinder::near(const Content& content, Timestamp date) const {
    Places found;
    if (const auto same = by_content_.find(content); same != by_content_.end()) {
        std::ranges::copy_if(same->second, std::back_inserter(found), [&](std::size_t i) {
            return sms_state::distance(rows_[i], date) < sms_state::match_window(!rows_[i].out);
        });
    }
    return found;
}

std::optional<std::size_t> RowFinder::nearest(const Places& places, Timestamp date) const {
    if (places.empty()) return std::nullopt;
    return std::ranges::min(places, {}, [&](std::size_t i) { return sms_state::distance(rows_[i], date); });
}

}  // namespace kavex::engine
