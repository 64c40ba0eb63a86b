#include "data/apply_hide.hpp"

#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

bool known_by_row_alone(const Text& text) {
    return row_of(text) && !live_name(text);
}

bool covers(const Cut& cut, const Text& text) {
    if (is_live(text)) return text.date <= cut.old;
    const auto row = row_number(text);
    return row && *row <= cut.row && text.date <= cut.ts;
}

/// Visits hide items and gathers the stored texts that they mean.
class Search {
public:
    Search(std::span<const Text> texts, std::string_view cc) : texts_(texts), cc_(cc) {}

    void operator()(const Row& item) {
        remember(row_key(item.b, item.ts));
        const Text* logged = find_first(texts_, [&](const Text& text) {
            return row_of(text) == item.b && text.incoming != item.out &&
                   apart(text.date, item.ts) <= same_row_window;
        });
        hide(logged);
        if (!item.id.empty()) {
            // Beside the row, its live text may still wait here to be linked.
            hide(find_first(texts_, [&](const Text& text) {
                return live_name(text) == item.id && (!logged || is_live(text));
            }));
        } else if (!logged) {
            hide(by_content({.num = item.num, .fp = item.fp, .ts = item.ts, .out = item.out}, is_live));
        }
    }

    void operator()(const Live& item) {
        const Text* found = find_first(texts_, [&](const Text& text) { return live_name(text) == item.id; });
        if (!found) found = by_content(item, known_by_row_alone);
        hide(found);
        if (found && !is_live(*found)) {
            remember(row_key(*found));
        } else if (!item.num.empty() && !item.fp.empty()) {
            result.by_content.push_back(item);
        }
    }

    void operator()(const Names& item) {
        const IdSet set{item.begin(), item.end()};
        for (const Text& text : texts_) {
            if (text.on_phone() && named_in(text, set)) hide(&text);
        }
    }

    void operator()(const Cut& item) {
        const std::string key = normalize(item.peer, cc_);
        if (key.empty()) return;
        for (const Text& text : texts_) {
            if (!text.on_phone() || !covers(item, text) || normalize(text.peer, cc_) != key) continue;
            hide(&text);
            remember(row_key(text));
        }
    }

    HideApplied result;

private:
    /// The text of this kind and content that lies nearest in time.
    [[nodiscard]] const Text* by_content(const Live& wanted, bool is_of_kind(const Text&)) const {
        const std::string key = normalize(wanted.num, cc_);
        if (key.empty() || wanted.fp.empty()) return nullptr;
        const Text* nearest = nullptr;
        Duration limit = match_window(!wanted.out);
        for (const Text& text : texts_) {
            const bool may_fit = text.incoming != wanted.out && apart(text.date, wanted.ts) < limit &&
                                 text.on_phone() && is_of_kind(text) && !result.gone_ids.contains(text.id);
            if (may_fit && normalize(text.peer, cc_) == key && fingerprint(text.body) == wanted.fp) {
                nearest = &text;
                limit = apart(text.date, wanted.ts);
            }
        }
        return nearest;
    }

    void hide(const Text* text) {
        if (text) result.gone_ids.insert(text->id);
    }

    void remember(std::optional<std::string> key) {
        if (key) result.row_keys.push_back(std::move(*key));
    }

    std::span<const Text> texts_;
    std::string_view cc_;
};

}  // namespace

HideApplied apply_hide(std::span<const Text> texts, UnreadCounts& unread, const IdSet& unseen,
                       std::span<const Gone> items, std::string_view cc) {
    Search search{texts, cc};
    for (const Gone& item : items) std::visit(search, item);
    settle_unread(texts, unread, unseen, search.result.gone_ids, cc);
    return std::move(search.result);
}

}  // namespace kavex::engine::sms_state
