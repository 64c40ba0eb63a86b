#include "data/unread.hpp"

#include <algorithm>

#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

/// The received texts of each conversation whose count is not 0.
std::map<std::string, TextRefs> received_where_unread(std::span<const Text> texts, const UnreadCounts& unread,
                                                      std::string_view cc) {
    std::map<std::string, TextRefs> received;
    if (unread.empty()) return received;
    for (const Text& text : texts) {
        if (!text.incoming) continue;
        const auto count = unread.find(normalize(text.peer, cc));
        if (count != unread.end() && count->second > 0) received[count->first].push_back(&text);
    }
    return received;
}

void set_count(UnreadCounts& unread, const std::string& key, std::size_t count) {
    if (count == 0) {
        unread.erase(key);
    } else {
        unread[key] = static_cast<std::uint32_t>(count);
    }
}

}  // namespace

const Text& newest_of(const TextRefs& texts) {
    return **std::ranges::max_element(texts.rbegin(), texts.rend(), {}, &Text::date);
}

TextRefs unread_of(const TextRefs& received, std::uint32_t count, const IdSet& unseen) {
    if (count == 0) return {};
    TextRefs named;
    TextRefs others;
    for (const Text* text : received) (named_in(*text, unseen) ? named : others).push_back(text);
    keep_last(others, saturating_sub<std::size_t>(count, named.size()));
    named.insert(named.end(), others.begin(), others.end());
    return named;
}

std::map<std::string, TextRefs> unread_by_conversation(std::span<const Text> texts,
                                                       const UnreadCounts& unread, const IdSet& unseen,
                                                       std::string_view cc) {
    auto conversations = received_where_unread(texts, unread, cc);
    for (auto& [key, received] : conversations) received = unread_of(received, unread.at(key), unseen);
    return conversations;
}

TextRefs unread_texts(std::span<const Text> texts, const UnreadCounts& unread, const IdSet& unseen,
                      std::string_view key, std::string_view cc) {
    return unread_by_conversation(texts, unread, unseen, cc)[std::string{key}];
}

void settle_unread(std::span<const Text> texts, UnreadCounts& unread, const IdSet& unseen, const IdSet& ids,
                   std::string_view cc) {
    IdSet kept;
    IdSet touched;
    for (const Text& text : texts) (ids.contains(text.id) ? touched : kept).insert(normalize(text.peer, cc));

    auto conversations = unread_by_conversation(texts, unread, unseen, cc);
    for (const std::string& key : touched) {
        const std::size_t leaving = std::ranges::count_if(
            conversations[key], [&](const Text* text) { return ids.contains(text->id); });
        set_count(unread, key, kept.contains(key) ? saturating_sub<std::size_t>(unread[key], leaving) : 0);
    }
}

void prune_unseen(std::span<const Text> texts, const UnreadCounts& unread, IdSet& unseen,
                  std::string_view cc) {
    if (unseen.empty()) return;
    IdSet in_use;
    for (const auto& [key, received] : received_where_unread(texts, unread, cc)) {
        for (const Text* text : received) add_names(in_use, *text);
    }
    std::erase_if(unseen, [&](const std::string& name) { return !in_use.contains(name); });
}

std::size_t apply_read(std::span<const Text> texts, UnreadCounts& unread, IdSet& unseen, const IdSet& read,
                       std::string_view cc) {
    std::size_t newly_read = 0;
    IdSet read_names;
    // Named one by one, the rest of a partly read conversation stay the texts that its count means.
    IdSet pinned;
    for (const auto& [key, were_unread] : unread_by_conversation(texts, unread, unseen, cc)) {
        TextRefs hit;
        TextRefs rest;
        for (const Text* text : were_unread) (named_in(*text, read) ? hit : rest).push_back(text);
        if (hit.empty()) continue;
        for (const Text* text : hit) add_names(read_names, *text);
        for (const Text* text : rest) add_names(pinned, *text);
        set_count(unread, key, rest.size());
        newly_read += hit.size();
    }
    for (const std::string& name : read_names) unseen.erase(name);
    unseen.merge(pinned);
    return newly_read;
}

}  // namespace kavex::engine::sms_state
