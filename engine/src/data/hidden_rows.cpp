// Which rows of a log list show deleted texts.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kavex_base/text.hpp"
#include "kavex_engine/numbers.hpp"

#include "data/hidden.hpp"
#include "data/row_finder.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

constexpr Duration content_lifetime = 7 * 24h;
/// A row's date may lie this much after the date under which a cut took it in.
constexpr Duration cut_slack = 499ms;

bool covers(const HiddenThread& cut, const SmsRow& row) {
    const auto number = parse_number<std::int64_t>(row.id);
    const bool later_row = cut.up_to_row && number && *number > *cut.up_to_row;
    return elapsed(cut.up_to, row.ts) <= cut_slack && !later_row;
}

bool remembers(const HiddenText& entry, const SmsRow& row) {
    return entry.incoming != row.out && apart(entry.date, row.ts) < same_row_window &&
           (entry.words.empty() || entry.words == fingerprint(row.body));
}

/// The rows of one list. The first claim on a row, to show it or to hide it, is the one that holds.
class Claims {
public:
    Claims(std::span<const SmsRow> rows, std::string_view cc) : rows_(rows), cc_(cc), taken_(rows.size()) {}

    void show_stored_rows(std::span<const Text> stored) {
        std::unordered_set<std::string_view> ids;
        for (const Text& text : stored) {
            if (text.bridge_id) ids.insert(*text.bridge_id);
        }
        for (std::size_t i = 0; i < rows_.size(); ++i) taken_[i] = ids.contains(rows_[i].id);
    }

    void hide_by_row(std::span<const HiddenText> entries) {
        std::unordered_multimap<std::string_view, const HiddenText*> by_row;
        for (const HiddenText& entry : entries) {
            if (entry.row) by_row.emplace(*entry.row, &entry);
        }
        hide_where([&](const SmsRow& row) {
            const auto [first, last] = by_row.equal_range(row.id);
            return std::any_of(first, last, [&](const auto& entry) { return remembers(*entry.second, row); });
        });
    }

    void show_live_texts(std::span<const Text> stored) {
        for (const Text& text : stored) {
            if (text.bridge_id || text.status == Status::Failed) continue;
            take_nearest(text.incoming, text.peer, fingerprint(text.body), text.date);
        }
    }

    void hide_by_content(std::span<HiddenText> entries) {
        for (HiddenText& entry : entries) {
            if (entry.row) continue;
            if (const SmsRow* row = take_nearest(entry.incoming, entry.peer, entry.words, entry.date)) {
                hidden_ids.insert(row->id);
                entry = {.row = row->id, .date = row->ts, .incoming = entry.incoming};
            }
        }
    }

    void hide_by_cut(std::span<const HiddenThread> cuts) {
        // Two cuts can come to share a key when the country code changes.
        std::unordered_map<std::string, HiddenThread> by_key;
        for (const HiddenThread& cut : cuts) {
            HiddenThread& joined = by_key.try_emplace(normalize(cut.peer, cc_), cut).first->second;
            joined = join(joined, cut);
        }
        hide_where([&](const SmsRow& row) {
            const auto cut = by_key.find(normalize(row.num, cc_));
            return cut != by_key.end() && covers(cut->second, row);
        });
    }

    void hide_by_key(const Ids& keys) {
        const std::unordered_set<std::string_view> set{keys.begin(), keys.end()};
        hide_where([&](const SmsRow& row) {
            const auto key = row_key(row.id, row.ts);
            return key && set.contains(*key);
        });
    }

    IdSet hidden_ids;

private:
    void hide_where(const auto& is_hidden) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (taken_[i] || !is_hidden(rows_[i])) continue;
            taken_[i] = true;
            hidden_ids.insert(rows_[i].id);
        }
    }

    const SmsRow* take_nearest(bool incoming, std::string_view peer, std::string words, Timestamp date) {
        // Most lists meet no text without a row, and are spared the fingerprints.
        if (!finder_) {
            finder_.emplace(rows_, [&](const SmsRow& row) {
                return RowFinder::Content{!row.out, normalize(row.num, cc_), fingerprint(row.body)};
            });
        }
        auto places = finder_->near({incoming, normalize(peer, cc_), std::move(words)}, date);
        std::erase_if(places, [&](std::size_t i) { return taken_[i]; });
        const auto nearest = finder_->nearest(places, date);
        if (!nearest) return nullptr;
        taken_[*nearest] = true;
        return &rows_[*nearest];
    }

    std::span<const SmsRow> rows_;
    std::string_view cc_;
    std::vector<bool> taken_;
    std::optional<RowFinder> finder_;
};

}  // namespace

IdSet Hidden::hidden(std::span<const SmsRow> list, std::span<const Text> stored, Timestamp now,
                     std::string_view cc) {
    std::erase_if(texts, [&](const HiddenText& entry) {
        return !entry.row && elapsed(entry.date, now) > content_lifetime;
    });
    if (texts.empty() && threads.empty() && rows.empty()) return {};

    Claims claims{list, cc};
    claims.show_stored_rows(stored);
    claims.hide_by_row(texts);
    claims.show_live_texts(stored);
    claims.hide_by_content(texts);
    claims.hide_by_cut(threads);
    claims.hide_by_key(rows);
    return std::move(claims.hidden_ids);
}

}  // namespace kavex::engine::sms_state
