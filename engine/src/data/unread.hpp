#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/records.hpp"

/// Which texts are unread. Each conversation has a count, and the set `unseen` names the texts that are
/// known one by one to be among them; the newest others make up the rest.
namespace kavex::engine::sms_state {

/// By conversation key. A missing key is 0.
using UnreadCounts = std::map<std::string, std::uint32_t, std::less<>>;
/// Stays good until the list that it points into changes.
using TextRefs = std::vector<const Text*>;

/// Of texts with one date, the last. There must be one.
const Text& newest_of(const TextRefs& texts);

/// The unread ones among the received texts of a conversation. More than `count` if more are named.
TextRefs unread_of(const TextRefs& received, std::uint32_t count, const IdSet& unseen);

TextRefs unread_texts(std::span<const Text> texts, const UnreadCounts& unread, const IdSet& unseen,
                      std::string_view key, std::string_view cc);

/// The unread texts of every conversation that has some, in one pass.
std::map<std::string, TextRefs> unread_by_conversation(std::span<const Text> texts,
                                                       const UnreadCounts& unread, const IdSet& unseen,
                                                       std::string_view cc);

/// Takes the texts with these ids, which are about to leave, out of the counts.
void settle_unread(std::span<const Text> texts, UnreadCounts& unread, const IdSet& unseen, const IdSet& ids,
                   std::string_view cc);

/// Forgets the names that no longer belong to a conversation with unread texts.
void prune_unseen(std::span<const Text> texts, const UnreadCounts& unread, IdSet& unseen,
                  std::string_view cc);

/// Takes in the names of texts read on another computer, and gives how many were unread here.
std::size_t apply_read(std::span<const Text> texts, UnreadCounts& unread, IdSet& unseen, const IdSet& read,
                       std::string_view cc);

}  // namespace kavex::engine::sms_state
