#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/records.hpp"

/// How the phone and all of the user's computers name a text: by the id under which it was first
/// reported, by its row in the phone's log, or, failing both, by its content.
namespace kavex::engine::sms_state {

/// 1 to 19 ASCII digits.
bool is_row_number(std::string_view row);
/// "b" and a row number.
bool is_row_id(std::string_view id);

/// "b42@9" for row 42 at date 9. The date is part of it because the phone gives row numbers out again.
[[nodiscard]] std::optional<std::string> row_key(std::string_view row, Timestamp date);
bool is_row_key(std::string_view name);

/// The live name within an id, without the "p:0a1b2c3d:" that the phone may put before it.
[[nodiscard]] std::optional<std::string_view> live_in(std::string_view id);

// The views point into the text.
[[nodiscard]] std::optional<std::string_view> live_name(const Text& text);
[[nodiscard]] std::optional<std::string_view> row_of(const Text& text);
[[nodiscard]] std::optional<std::string> row_key(const Text& text);

/// Its row as a number, if it is one.
[[nodiscard]] std::optional<std::int64_t> row_number(const Text& text);
[[nodiscard]] std::optional<std::int64_t> greatest_row(std::span<const Text> texts);

/// Whether the phone's log doesn't show it yet.
inline bool is_live(const Text& text) {
    return !row_of(text);
}

/// Its live name and its row key, as far as it has them.
Ids names(const Text& text);
Ids names_of(std::span<const Text> texts);
void add_names(IdSet& set, const Text& text);
bool named_in(const Text& text, const IdSet& set);

/// Tells a body without keeping it.
std::string fingerprint(std::string_view body);

/// Two dates of one log row lie closer than this.
inline constexpr Duration same_row_window = 1s;

/// A text and its log row lie closer than this.
constexpr Duration match_window(bool incoming) {
    return incoming ? 3min : 10min;
}

/// How far a row lies from a text's date. A received text may be dated by its sending or its arrival.
Duration distance(const SmsRow& row, Timestamp date);

}  // namespace kavex::engine::sms_state
