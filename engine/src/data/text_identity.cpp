#include "data/text_identity.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "kavex_base/text.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_engine/ids.hpp"

namespace kavex::engine::sms_state {
namespace {

constexpr std::size_t max_row_digits = 19;
constexpr std::size_t fingerprint_size = 12;

}  // namespace

bool is_row_number(std::string_view row) {
    return !row.empty() && row.size() <= max_row_digits && std::ranges::all_of(row, is_ascii_digit);
}

bool is_row_id(std::string_view id) {
    return id.starts_with('b') && is_row_number(id.substr(1));
}

std::optional<std::string> row_key(std::string_view row, Timestamp date) {
    if (!is_row_number(row) || date <= 0) return std::nullopt;
    return fmt::format("b{}@{}", row, date);
}

bool is_row_key(std::string_view name) {
    const auto parts = split(name, '@');
    return parts.size() == 2 && is_row_id(parts[0]) && is_row_number(parts[1]);
}

std::optional<std::string_view> live_in(std::string_view id) {
    if (id.empty() || is_row_id(id)) return std::nullopt;
    constexpr std::size_t prefix_size = std::string_view{"p:0a1b2c3d:"}.size();
    const bool prefixed = id.size() > prefix_size && id.starts_with("p:") && valid_hash(id.substr(2, 8)) &&
                          id[prefix_size - 1] == ':';
    return prefixed ? id.substr(prefix_size) : id;
}

std::optional<std::string_view> live_name(const Text& text) {
    const auto earlier = text.live_id ? live_in(*text.live_id) : std::nullopt;
    return earlier ? earlier : live_in(text.id);
}

std::optional<std::string_view> row_of(const Text& text) {
    if (text.bridge_id && !text.bridge_id->empty()) return *text.bridge_id;
    if (is_row_id(text.id)) return std::string_view{text.id}.substr(1);
    return std::nullopt;
}

std::optional<std::string> row_key(const Text& text) {
    return row_key(row_of(text).value_or(""), text.date);
}

std::optional<std::int64_t> row_number(const Text& text) {
    return parse_number<std::int64_t>(row_of(text).value_or(""));
}

std::optional<std::int64_t> greatest_row(std::span<const Text> texts) {
    std::optional<std::int64_t> greatest;
    for (const Text& text : texts) greatest = std::max(greatest, row_number(text));
    return greatest;
}

Ids names(const Text& text) {
    Ids all;
    if (const auto name = live_name(text)) all.emplace_back(*name);
    if (auto key = row_key(text)) all.push_back(std::move(*key));
    return all;
}

Ids names_of(std::span<const Text> texts) {
    Ids all;
    for (const Text& text : texts) std::ranges::move(names(text), std::back_inserter(all));
    return all;
}

void add_names(IdSet& set, const Text& text) {
    for (std::string& name : names(text)) set.insert(std::move(name));
}

bool named_in(const Text& text, const IdSet& set) {
    return !set.empty() &&
           std::ranges::any_of(names(text), [&](const std::string& name) { return set.contains(name); });
}

std::string fingerprint(std::string_view body) {
    return hex(slice<fingerprint_size>(core::sha256(bytes_of(body))));
}

Duration distance(const SmsRow& row, Timestamp date) {
    const Duration from_arrival = apart(row.ts, date);
    return !row.out && row.sent > 0 ? std::min(from_arrival, apart(row.sent, date)) : from_arrival;
}

}  // namespace kavex::engine::sms_state
