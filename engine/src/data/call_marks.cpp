#include "data/call_marks.hpp"

#include <fmt/core.h>

#include "kavex_base/text.hpp"

#include "data/lists.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_lids = 50;
constexpr std::size_t max_id_size = 64;

}  // namespace

CallSeenMark CallSeenMark::from_json(const Json& message) {
    CallSeenMark mark{.ts = std::max<Timestamp>(message["ts"].as_int().value_or(0), 0),
                      .up_row = std::max<std::int64_t>(message["up_row"].as_int().value_or(0), 0),
                      .op = message["op"].as_text()};
    for (const Json& id : message["lids"].items()) {
        if (id.is_text()) mark.lids.push_back(id.text());
    }
    return mark;
}

Json CallSeenMark::json() const {
    Json message{{"t", "calls_seen"}, {"ts", ts}, {"up_row", up_row}};
    if (!lids.empty()) message.set("lids", lids);
    if (op) message.set("op", *op);
    return message;
}

void CallSeenMark::raise_to(const CallSeenMark& other) {
    ts = std::max(ts, other.ts);
    up_row = std::max(up_row, other.up_row);
    append_lids(lids, other.lids);
}

CallPlace CallPlace::of(const CallRow& call) {
    return {.ts = call.ts, .row = num_id(call.id).value_or(0)};
}

std::optional<std::int64_t> num_id(std::string_view id) {
    const auto number = parse_number<std::int64_t>(id);
    return number > 0 ? number : std::nullopt;
}

std::string missed_key(std::string_view id, Timestamp ts) {
    return fmt::format("{}@{}", id, ts);
}

bool key_covered_by_remote(std::string_view key, const CallSeenMark& mark) {
    const std::size_t at = key.rfind('@');
    if (at == std::string_view::npos || (mark.ts <= 0 && mark.up_row <= 0)) return false;
    const auto ts = parse_number<Timestamp>(key.substr(at + 1));
    const std::int64_t row = num_id(key.substr(0, at)).value_or(0);
    return ts && *ts <= mark.ts && (mark.up_row <= 0 || row <= mark.up_row);
}

std::optional<std::string_view> trimmed_id(std::string_view id) {
    id = trim(id);
    if (id.empty() || id.size() > max_id_size) return std::nullopt;
    return id;
}

void append_lids(Ids& lids, const Ids& more) {
    for (const std::string& given : more) {
        const auto id = trimmed_id(given);
        if (!id) continue;
        std::erase(lids, *id);
        lids.emplace_back(*id);
        keep_last(lids, max_lids);
    }
    // A saved list may have been too long already.
    keep_last(lids, max_lids);
}

}  // namespace kavex::engine
