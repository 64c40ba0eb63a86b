#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "data/records.hpp"

namespace kavex::engine {

/// Finds the log rows that may show a text which is known only by its content.
class RowFinder {
public:
    /// The direction (true for incoming), the key of the peer, and the body or its fingerprint.
    using Content = std::tuple<bool, std::string, std::string>;
    /// Indexes into the rows.
    using Places = std::vector<std::size_t>;

    /// `content_of` describes a row as the texts will be described. The rows must outlive the finder.
    RowFinder(std::span<const SmsRow> rows, const std::function<Content(const SmsRow&)>& content_of);

    /// The rows of this content that lie within `match_window` of the date, in the order of the list.
    [[nodiscard]] Places near(const Content& content, Timestamp date) const;
    /// The first of them among equally near ones.
    [[nodiscard]] std::optional<std::size_t> nearest(const Places& places, Timestamp date) const;

private:
    std::span<const SmsRow> rows_;
    std::map<Content, Places> by_content_;
};

}  // namespace kavex::engine
