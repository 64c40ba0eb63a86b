#include "data/hidden.hpp"

#include <algorithm>

#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

constexpr std::size_t max_texts = 2000;
constexpr std::size_t max_threads = 500;
constexpr std::size_t max_rows = 10000;

bool has_bridge_id(const Text& text) {
    return text.bridge_id && !text.bridge_id->empty();
}

}  // namespace

HiddenThread join(const HiddenThread& a, const HiddenThread& b) {
    return {.peer = a.peer,
            .up_to = std::max(a.up_to, b.up_to),
            .up_to_row = a.up_to_row && b.up_to_row ? std::max(a.up_to_row, b.up_to_row) : std::nullopt};
}

void Hidden::delete_text(const Text& text) {
    if (has_bridge_id(text)) {
        texts.push_back({.row = text.bridge_id, .date = text.date, .incoming = text.incoming});
    } else if (text.incoming || text.status != Status::Failed) {
        texts.push_back({.peer = text.peer,
                         .words = fingerprint(text.body),
                         .date = text.date,
                         .incoming = text.incoming});
    }
    keep_last(texts, max_texts);
}

void Hidden::delete_thread(std::span<const Text> conversation, std::string_view peer, std::string_view cc) {
    std::optional<HiddenThread> cut;
    for (const Text& text : conversation) {
        if (has_bridge_id(text)) {
            const HiddenThread own{
                .peer = std::string{peer}, .up_to = text.date, .up_to_row = row_number(text)};
            cut = join(cut.value_or(own), own);
        } else {
            delete_text(text);
        }
    }
    if (cut) add_cut(*cut, cc);
}

void Hidden::add_cut(HiddenThread cut, std::string_view cc) {
    const std::string key = normalize(cut.peer, cc);
    std::erase_if(threads, [&](const HiddenThread& earlier) {
        const bool same = normalize(earlier.peer, cc) == key;
        if (same) cut = join(cut, earlier);
        return same;
    });
    threads.push_back(std::move(cut));
    keep_last(threads, max_threads);
}

void Hidden::add_remote(const HideApplied& applied, std::span<const Gone> items, std::string_view cc) {
    add_remote_rows(applied.row_keys);
    for (const Live& text : applied.by_content) add_remote_live(text, cc);
    for (const Gone& item : items) {
        if (const auto* names = std::get_if<Names>(&item)) add_remote_rows(*names);
        const auto* cut = std::get_if<Cut>(&item);
        if (cut && cut->row > 0 && !cut->peer.empty()) {
            add_cut({.peer = cut->peer, .up_to = cut->ts, .up_to_row = cut->row}, cc);
        }
    }
}

void Hidden::add_remote_rows(const Ids& keys) {
    if (keys.empty()) return;
    IdSet known{rows.begin(), rows.end()};
    for (const std::string& key : keys) {
        if (is_row_key(key) && known.insert(key).second) rows.push_back(key);
    }
    keep_last(rows, max_rows);
}

void Hidden::add_remote_live(const Live& text, std::string_view cc) {
    const std::string key = normalize(text.num, cc);
    const auto is_same = [&](const HiddenText& entry) {
        return !entry.row && entry.words == text.fp && entry.incoming != text.out &&
               apart(entry.date, text.ts) < same_row_window && normalize(entry.peer, cc) == key;
    };
    if (text.fp.empty() || key.empty() || std::ranges::any_of(texts, is_same)) return;
    texts.push_back({.peer = text.num, .words = text.fp, .date = text.ts, .incoming = !text.out});
    keep_last(texts, max_texts);
}

}  // namespace kavex::engine::sms_state
