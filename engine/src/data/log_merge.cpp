#include "data/log_merge.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kavex_base/text.hpp"
#include "kavex_engine/numbers.hpp"

#include "data/row_finder.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine {
namespace {

/// The texts that still wait for their row come on top of these.
constexpr std::size_t max_texts = 1000;

bool same_date(const Text& a, const Text& b) {
    return apart(a.date, b.date) < sms_state::same_row_window;
}

Text log_text(const SmsRow& row) {
    return {
        .id = "b" + row.id,
        .peer = row.num,
        .body = row.body,
        .date = row.ts,
        .incoming = !row.out,
        .status = row.out ? Status::Sent : Status::Received,
        .bridge_id = row.id,
        .sim = row.sim,
        .delivered = row.out && row.dl ? std::optional{*row.dl == 1} : std::nullopt,
    };
}

/// Fills in what the log doesn't say from what we knew of the text.
void inherit(Text& text, const Text& known) {
    if (!text.sim) text.sim = known.sim;
    if (!text.delivered && !text.incoming) text.delivered = known.delivered;
}

/// Texts by their log row.
class ByRow {
public:
    explicit ByRow(std::span<const Text> texts) {
        for (const Text& text : texts) {
            if (text.bridge_id) texts_[*text.bridge_id].push_back(&text);
        }
    }

    /// Those in the same row as `text`, in the order of the list.
    [[nodiscard]] std::span<const Text* const> sharing_row(const Text& text) const {
        const auto found = texts_.find(*text.bridge_id);
        if (found == texts_.end()) return {};
        return found->second;
    }

    /// The first that has its date too, and so is the same text.
    [[nodiscard]] const Text* twin_of(const Text& text) const {
        const auto all = sharing_row(text);
        const auto twin = std::ranges::find_if(all, [&](const Text* one) { return same_date(*one, text); });
        return twin == all.end() ? nullptr : *twin;
    }

private:
    std::unordered_map<std::string_view, std::vector<const Text*>> texts_;
};

/// One list's rows as texts, linked to the stored texts that they show.
class Merge {
public:
    Merge(std::span<const Text> stored, std::span<const SmsRow> rows, std::string_view cc)
        : stored_(stored), stored_by_row_(stored), finder_(rows, [&](const SmsRow& row) {
              return RowFinder::Content{!row.out, normalize(row.num, cc), row.body};
          }) {
        make_log(rows);
        for (const Text& text : stored) {
            if (!text.bridge_id) take_live(text, cc);
        }
    }

    /// The log in place of the stored texts that have a row.
    [[nodiscard]] std::vector<Text> replacing(const IdSet& older) const {
        std::vector<Text> texts = log_;
        std::ranges::copy_if(stored_, std::back_inserter(texts),
                             [&](const Text& text) { return text.bridge_id && older.contains(text.id); });
        return texts;
    }

    /// The stored texts that have a row, and the log's new ones.
    [[nodiscard]] std::vector<Text> adding() const {
        std::vector<Text> texts;
        const ByRow log_by_row{log_};
        for (const Text& text : stored_) {
            if (!text.bridge_id) continue;
            Text& kept = texts.emplace_back(text);
            const Text* twin = log_by_row.twin_of(text);
            if (twin && !kept.live_id) kept.live_id = twin->live_id;
        }
        std::ranges::copy_if(log_, std::back_inserter(texts),
                             [&](const Text& text) { return stored_by_row_.sharing_row(text).empty(); });
        return texts;
    }

    /// The live texts that no row shows.
    [[nodiscard]] const std::vector<const Text*>& waiting() const { return waiting_; }

private:
    void make_log(std::span<const SmsRow> rows) {
        log_.reserve(rows.size());
        for (const SmsRow& row : rows) {
            Text& text = log_.emplace_back(log_text(row));
            const auto earlier = stored_by_row_.sharing_row(text);
            if (earlier.empty()) continue;
            const Text& known = *earlier.front();
            inherit(text, known);
            if (known.live_id && same_date(known, text)) link(text, *known.live_id);
        }
        matched_.resize(rows.size());
    }

    void take_live(const Text& live, std::string_view cc) {
        auto places = finder_.near({live.incoming, normalize(live.peer, cc), live.body}, live.date);
        std::erase_if(places, [&](std::size_t i) { return !may_be(live, log_[i]); });
        for (const std::size_t i : places) {
            if (!matched_[i]) inherit(log_[i], live);
            matched_[i] = true;
        }
        link_nearest(live, places);

        // A row that another text has taken shows that one: the same words twice ("ok", and "ok" a
        // minute later) are two texts, and the second waits for its own row. A text that has not left
        // is shown only by the row that took it.
        const bool shown = std::ranges::any_of(places, [&](std::size_t i) {
            const auto& taken_by = log_[i].live_id;
            return taken_by == live.id || (live.on_phone() && !taken_by);
        });
        if (!shown) waiting_.push_back(&live);
    }

    /// Whether the state of a live text allows that a log text of its content and time is the same one.
    [[nodiscard]] bool may_be(const Text& live, const Text& logged) const {
        if (live.incoming || live.status == Status::Sending || live.status == Status::Sent) return true;
        return live.status == Status::Failed && live.error == interrupted && !stored_by_row_.twin_of(logged);
    }

    void link_nearest(const Text& live, RowFinder::Places places) {
        if (sms_state::is_row_id(live.id) || linked_.contains(live.id)) return;
        std::erase_if(places, [&](std::size_t i) { return log_[i].live_id.has_value(); });
        if (const auto nearest = finder_.nearest(places, live.date)) link(log_[*nearest], live.id);
    }

    void link(Text& logged, const std::string& live_id) {
        logged.live_id = live_id;
        linked_.insert(live_id);
    }

    std::span<const Text> stored_;
    ByRow stored_by_row_;
    RowFinder finder_;
    std::vector<Text> log_;      ///< One for each row.
    std::vector<bool> matched_;  ///< For each row: only the first live text that fits passes things on.
    std::unordered_set<std::string_view> linked_;
    std::vector<const Text*> waiting_;
};

bool is_whole_log(std::string_view version, std::size_t row_count) {
    const auto fields = split(version, ':');
    const auto length = fields.size() > 1 ? parse_number<std::uint64_t>(fields[1]) : std::nullopt;
    return length && *length <= row_count;
}

}  // namespace

IdSet older(std::span<const Text> stored, std::span<const SmsRow> rows, std::string_view version) {
    if (!rows.empty() && is_whole_log(version, rows.size())) return {};

    Timestamp oldest = std::numeric_limits<Timestamp>::max();
    std::unordered_set<std::string_view> row_ids;
    for (const SmsRow& row : rows) {
        oldest = std::min(oldest, row.ts);
        row_ids.insert(row.id);
    }
    IdSet ids;
    for (const Text& text : stored) {
        const bool listed = text.bridge_id && row_ids.contains(*text.bridge_id);
        if (text.date <= oldest && !listed) ids.insert(text.id);
    }
    return ids;
}

std::vector<Text> merge_from(std::span<const Text> stored, std::span<const SmsRow> rows, bool full,
                             Timestamp newest, const IdSet& older, std::string_view cc) {
    const Merge merge{stored, rows, cc};
    std::vector<Text> texts = full ? merge.replacing(older) : merge.adding();
    std::ranges::stable_sort(texts, std::greater{}, &Text::date);
    if (texts.size() > max_texts) texts.resize(max_texts);

    for (const Text* text : merge.waiting()) {
        if (!full || !text->on_phone() || text->date > newest || older.contains(text->id)) {
            texts.push_back(*text);
        }
    }
    std::ranges::stable_sort(texts, {}, &Text::date);
    return texts;
}

}  // namespace kavex::engine
