#include "engine/phone_data/list_views.hpp"

#include <algorithm>
#include <unordered_map>

#include "kavex_base/text.hpp"
#include "kavex_engine/numbers.hpp"

#include "data/otp.hpp"

namespace kavex::engine {
namespace {

struct Conversation {
    std::string key;
    const Text* newest = nullptr;
    std::optional<std::string> name;  ///< The first that one of its texts carries.
};

std::vector<Conversation> conversations_in(const Stores& stores) {
    std::vector<Conversation> all;
    std::unordered_map<std::string, std::size_t> place_by_key;
    for (const Text& text : stores.texts) {
        const auto [place, is_new] = place_by_key.try_emplace(normalize(text.peer, stores.cc), all.size());
        if (is_new) all.push_back({.key = place->first, .newest = &text});
        Conversation& conversation = all[place->second];
        if (text.date >= conversation.newest->date) conversation.newest = &text;
        if (!conversation.name) conversation.name = text.name;
    }
    std::ranges::stable_sort(all, std::greater{}, [](const Conversation& one) { return one.newest->date; });
    return all;
}

Json thread_row(const Stores& stores, const Conversation& conversation) {
    const Text& newest = *conversation.newest;
    const auto unread = stores.unread.find(conversation.key);
    return {
        {"can_reply", !has_letter(newest.peer)},
        {"date", newest.date},
        {"incoming", newest.incoming},
        {"key", conversation.key},
        {"last", newest.body},
        {"name", conversation.name ? conversation.name : stores.name_of(newest.peer, stores.cc)},
        {"peer", newest.peer},
        {"unread", unread == stores.unread.end() ? 0 : unread->second},
    };
}

Json text_row(const Text* text) {
    return {
        {"body", text->body},
        {"date", text->date},
        {"delivered", text->delivered},
        {"error", text->error},
        {"id", text->id},
        {"incoming", text->incoming},
        {"otp", text->incoming ? find_otp(text->body) : std::nullopt},
        {"status", to_ascii_lower(saved_names(text->status)[std::to_underlying(text->status)])},
    };
}

Json call_row(const Stores& stores, const CallRow& call) {
    const bool missed =
        call.kind == call_kind::missed || call.kind == call_kind::rejected || call.kind == call_kind::blocked;
    return {
        {"dur", call.dur},
        {"id", call.id},
        {"missed", missed},
        {"name", call.name ? call.name : stores.name_of(call.num, stores.cc)},
        {"num", call.num},
        {"sim", call.sim},
        {"ts", call.ts},
        {"type", call.kind},
        {"unseen", !stores.missed_badge_off && stores.is_unseen_missed(call)},
    };
}

Json list_of(const auto& items, const auto& row_of) {
    Json::Array rows;
    rows.reserve(items.size());
    std::ranges::transform(items, std::back_inserter(rows), row_of);
    return rows;
}

}  // namespace

Json calls_view(const Stores& stores) {
    return list_of(stores.calls, [&](const CallRow& call) { return call_row(stores, call); });
}

Json threads_view(const Stores& stores) {
    return list_of(conversations_in(stores),
                   [&](const Conversation& one) { return thread_row(stores, one); });
}

Json thread_view(const Stores& stores, std::string_view peer) {
    const std::string key = normalize(peer, stores.cc);
    sms_state::TextRefs texts;
    for (const Text& text : stores.texts) {
        if (normalize(text.peer, stores.cc) == key) texts.push_back(&text);
    }
    std::ranges::stable_sort(texts, {}, &Text::date);
    return list_of(texts, text_row);
}

Json contacts_view(const Stores& stores) {
    return list_of(stores.contacts, &Contact::json);
}

}  // namespace kavex::engine
