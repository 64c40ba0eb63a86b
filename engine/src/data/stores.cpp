#include "data/stores.hpp"

#include <algorithm>
#include <limits>

#include "kavex_base/text.hpp"

#include "data/log_merge.hpp"

namespace kavex::engine {
namespace {

/// Equal names keep their order.
std::vector<Contact> sorted_by_name(std::vector<Contact> contacts) {
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(contacts.size());
    for (const Contact& contact : contacts) order.emplace_back(to_lower(contact.n), order.size());
    std::ranges::sort(order);

    std::vector<Contact> sorted;
    sorted.reserve(contacts.size());
    for (const auto& [name, place] : order) sorted.push_back(std::move(contacts[place]));
    return sorted;
}

}  // namespace

void Stores::settle_after_load() {
    for (Text& text : texts) {
        if (text.status != Status::Sending) continue;
        text.status = Status::Failed;
        text.error = interrupted;
    }
    if (!calls.empty() || !calls_v.empty()) calls_seen_init = true;
    raise_calls_floor();
}

void Stores::set_contacts(std::string version, std::span<const Json> rows, const Json& own_card) {
    std::vector<Contact> list;
    list.reserve(rows.size());
    for (const Json& row : rows) {
        if (auto contact = Contact::from_json(row)) list.push_back(std::move(*contact));
    }
    contacts = ContactBook{sorted_by_name(std::move(list))};
    contacts_v = std::move(version);
    me = Contact::from_json(own_card);
    if (me) me->id = "me";
}

std::size_t Stores::set_smslog(std::string version, std::span<const Json> rows, LogOptions options,
                               Timestamp now, std::string_view cc) {
    std::vector<SmsRow> list;
    list.reserve(rows.size());
    Timestamp newest = std::numeric_limits<Timestamp>::min();
    for (const Json& row : rows) newest = std::max(newest, list.emplace_back(SmsRow::from_json(row)).ts);

    // Hidden rows still tell how far the list reaches, so they leave it last.
    const IdSet hidden_rows = options.hide ? hidden.hidden(list, texts, now, cc) : IdSet{};
    const IdSet beyond = options.keep_old && options.full ? older(texts, list, version) : IdSet{};
    std::erase_if(list, [&](const SmsRow& row) { return hidden_rows.contains(row.id); });

    texts = merge_from(texts, list, options.full, newest, beyond, cc);
    smslog_v = std::move(version);
    return hidden_rows.size();
}

void Stores::remove_texts(const IdSet& ids) {
    std::erase_if(texts, [&](const Text& text) { return ids.contains(text.id); });
}

}  // namespace kavex::engine
