#include "data/gone.hpp"

#include <algorithm>

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

/// So many of a conversation's newest rows travel with their content, for the computers that still know
/// them only live.
constexpr std::size_t max_single_rows = 12;
constexpr std::size_t names_per_item = 60;
/// Another computer's dates of live texts are not the phone's, so a cut keeps this far away from them.
constexpr Duration live_margin = 24h;

/// The newest of the texts that have no live name to be found by.
std::vector<Text> newest_unnamed(std::vector<Text> texts) {
    std::erase_if(texts, [](const Text& text) { return live_name(text).has_value(); });
    std::ranges::stable_sort(texts, {}, &Text::date);
    keep_last(texts, max_single_rows);
    return texts;
}

std::optional<Timestamp> cut_date(std::span<const Text> logged, std::span<const Text> others) {
    if (!logged.empty()) return std::ranges::max_element(logged, {}, &Text::date)->date;
    std::optional<Timestamp> newest;
    for (const Text& text : others) {
        if (text.incoming) newest = std::max(newest, std::optional{text.date});
    }
    return newest;
}

}  // namespace

std::optional<Row> row_gone(const Text& text) {
    const auto row = row_of(text);
    if (!row) return std::nullopt;
    Row item{.b = std::string{*row}, .ts = text.date, .out = !text.incoming};
    if (const auto name = live_name(text)) {
        item.id = *name;
    } else {
        item.num = text.peer;
        item.fp = fingerprint(text.body);
    }
    return item;
}

std::optional<Live> live_gone(const Text& text) {
    const auto name = live_name(text);
    if (!name) return std::nullopt;
    return Live{.id = std::string{*name},
                .num = text.peer,
                .fp = fingerprint(text.body),
                .ts = text.date,
                .out = !text.incoming};
}

std::vector<Gone> singles(std::span<const Text> texts) {
    std::vector<Gone> items;
    for (const Text& text : texts) {
        if (!text.on_phone()) continue;
        if (auto row = row_gone(text)) {
            items.emplace_back(std::move(*row));
        } else if (auto live = live_gone(text)) {
            items.emplace_back(std::move(*live));
        }
    }
    return items;
}

std::vector<Gone> thread(std::span<const Text> texts, Timestamp now) {
    std::vector<Text> logged;
    std::vector<Text> others;
    for (const Text& text : texts) {
        if (text.on_phone()) (row_of(text) && text.date > 0 ? logged : others).push_back(text);
    }
    const auto newest = cut_date(logged, others);
    const std::int64_t last_row = greatest_row(logged).value_or(0);

    const std::vector<Text> recent = newest_unnamed(logged);
    std::erase_if(logged, [&](const Text& text) { return holds(recent, text.id, &Text::id); });

    std::vector<Gone> items;
    std::ranges::move(chunks(names_of(logged), names_per_item), std::back_inserter(items));
    std::ranges::move(singles(recent), std::back_inserter(items));
    std::ranges::move(singles(others), std::back_inserter(items));
    if (newest) {
        const Timestamp ts = std::min(*newest, now);
        items.emplace_back(
            Cut{.peer = texts.front().peer, .row = last_row, .ts = ts, .old = before(ts, live_margin)});
    }
    return items;
}

}  // namespace kavex::engine::sms_state
