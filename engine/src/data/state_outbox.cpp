#include "data/state_outbox.hpp"

#include <algorithm>
#include <unordered_set>

#include "data/lists.hpp"

namespace kavex::engine::sms_state {
namespace {

constexpr std::size_t max_queued = 1000;
constexpr Duration hide_lifetime = 7 * 24h;

constexpr Duration answer_wait = 30s;
constexpr std::uint32_t max_sends = 3;
constexpr std::ptrdiff_t max_active = 2;

constexpr std::size_t max_message_items = 12;
constexpr std::size_t max_message_weight = 5000;
constexpr std::size_t max_message_reads = 100;

/// About the bytes that an item takes in a message.
std::size_t weight_of(const Gone& item) {
    constexpr std::size_t plain_item = 250;
    constexpr std::size_t quotes_and_comma = 3;
    std::size_t weight = plain_item;
    if (const auto* names = std::get_if<Names>(&item)) {
        for (const std::string& name : *names) weight += name.size() + quotes_and_comma;
    }
    return weight;
}

bool is_overdue(const Msg& message, Timestamp now) {
    return elapsed(message.sent_at, now) >= answer_wait;
}

}  // namespace

Json Msg::json() const {
    Json message = gone.empty() ? Json{{"t", "sms_seen"}, {"ids", ids}} : hide_json(gone);
    message.set("op", op);
    return message;
}

std::size_t Outbox::add_hides(std::vector<Gone> items, Timestamp now) {
    for (Gone& item : items) hides.push_back({.n = ++next_n, .gone = std::move(item), .at = now});
    const std::size_t queued = hides.size();
    drop_stale_hides(now);
    return queued - hides.size();
}

void Outbox::add_reads(const Ids& ids) {
    for (const std::string& id : ids) {
        if (!holds(reads, id)) reads.push_back(id);
    }
    keep_last(reads, max_queued);
}

std::vector<Msg> Outbox::flush(Timestamp now, const IdMaker& make_id) {
    drop_stale_hides(now);
    std::vector<Msg> due;
    for (Msg& message : in_flight) {
        if (message.sends >= max_sends || !is_overdue(message, now)) continue;
        message.sent_at = now;
        ++message.sends;
        due.push_back(message);
    }
    while (auto message = next(now)) {
        message->op = "t-" + make_id();
        message->sent_at = now;
        due.push_back(*message);
        in_flight.push_back(std::move(*message));
    }
    return due;
}

bool Outbox::on_answer(std::string_view op) {
    const auto message = take_first(in_flight, op, &Msg::op);
    if (!message) return false;
    std::erase_if(hides, [&](const Item& item) { return holds(message->item_ns, item.n); });
    std::erase_if(reads, [&](const std::string& id) { return holds(message->ids, id); });
    return true;
}

void Outbox::clear() {
    hides.clear();
    reads.clear();
    in_flight.clear();
}

void Outbox::drop_stale_hides(Timestamp now) {
    std::erase_if(hides, [&](const Item& item) { return elapsed(item.at, now) > hide_lifetime; });
    keep_last(hides, max_queued);
}

std::optional<Msg> Outbox::next(Timestamp now) const {
    // A message given up on blocks no others, but keeps its entries: its answer may yet come.
    const auto is_active = [&](const Msg& sent) { return sent.sends < max_sends || !is_overdue(sent, now); };
    if (std::ranges::count_if(in_flight, is_active) >= max_active) return std::nullopt;

    if (Msg message = next_hides(); !message.gone.empty()) return message;
    if (Msg message = next_reads(); !message.ids.empty()) return message;
    return std::nullopt;
}

Msg Outbox::next_hides() const {
    std::unordered_set<std::uint64_t> carried;
    for (const Msg& sent : in_flight) carried.insert(sent.item_ns.begin(), sent.item_ns.end());

    Msg message;
    std::size_t weight = 0;
    for (const Item& item : hides) {
        if (carried.contains(item.n)) continue;
        weight += weight_of(item.gone);
        const bool fits = message.gone.size() < max_message_items && weight <= max_message_weight;
        if (!fits && !message.gone.empty()) break;
        message.gone.push_back(item.gone);
        message.item_ns.push_back(item.n);
    }
    return message;
}

Msg Outbox::next_reads() const {
    std::unordered_set<std::string_view> carried;
    for (const Msg& sent : in_flight) carried.insert(sent.ids.begin(), sent.ids.end());

    Msg message;
    for (const std::string& id : reads) {
        if (message.ids.size() == max_message_reads) break;
        if (!carried.contains(id)) message.ids.push_back(id);
    }
    return message;
}

}  // namespace kavex::engine::sms_state
