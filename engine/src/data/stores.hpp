#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/call_marks.hpp"
#include "data/contact_book.hpp"
#include "data/delete_queue.hpp"
#include "data/hidden.hpp"
#include "data/recent.hpp"
#include "data/state_outbox.hpp"
#include "data/unread.hpp"

namespace kavex::engine {

/// How to take in a list of the message log.
struct LogOptions {
    bool full = true;      ///< It is the whole log, not an addition.
    bool hide = true;      ///< Leave out the rows of deleted texts.
    bool keep_old = true;  ///< Keep the texts from before the part of the log that the phone sent.
};

struct CallsSeenApplied {
    bool changed = false;
    std::size_t cleared = 0;  ///< The missed calls that stopped counting.
};

/// All that we know of the phone's data, and the bookkeeping that keeps it in step with the phone.
/// Every `cc` argument is the home country code that `normalize` wants.
struct Stores {
    ContactBook contacts;  ///< By lower-cased name.
    std::string contacts_v;
    std::optional<Contact> me;
    std::vector<CallRow> calls;  ///< Newest first.
    std::string calls_v;
    std::vector<Text> texts;  ///< Oldest first as of the last list; later ones are appended.
    std::string smslog_v;
    sms_state::UnreadCounts unread;

    bool calls_seen_init = false;  ///< A first call log has come, so new rows are news.
    bool calls_seen_offered = false;
    Ids unseen_missed;  ///< In the form of `missed_key`.
    std::vector<PendingMissed> pending_missed;
    std::vector<SeenLive> seen_live;
    CallSeenMark remote_calls_seen;                      ///< All that the phone has said was seen.
    std::optional<CallSeenMark> pending_calls_seen_out;  ///< Ours, until the phone confirms it.
    bool missed_badge_off = false;
    CallPlace calls_floor;  ///< The newest row ever stored, which outlasts an emptied log.
    std::string cc;

    bool sms_state_offered = false;
    IdSet unseen;
    sms_state::Hidden hidden;
    sms_state::Outbox state_out;
    bool sms_del_offered = false;
    sms_delete::DeleteQueue del_out;
    bool sms_del_refused = false;

    // Not saved.
    sms_state::Recent recent;
    std::vector<CallPlace> seen_rows;  ///< From `set_calls` to `share_seen_rows`.

    /// To be called once the saved form is read: texts that were going out have failed, and no saved
    /// call counts as new.
    void settle_after_load();

    [[nodiscard]] std::optional<std::string> name_of(std::string_view number, std::string_view cc) const {
        return contacts.name_of(number, cc);
    }

    void set_contacts(std::string version, std::span<const Json> rows, const Json& own_card);
    /// Gives the number of rows left out as deleted.
    std::size_t set_smslog(std::string version, std::span<const Json> rows, LogOptions options, Timestamp now,
                           std::string_view cc);
    /// Leaves the unread counts to `settle_unread`.
    void remove_texts(const IdSet& ids);

    /// True when the missed calls that count have changed.
    bool set_calls(std::string version, std::span<const Json> rows, std::string_view cc);
    /// For a call that rang here unanswered; `peer` is in the form of `normalize`. True when it counts.
    bool add_pending_missed(std::string_view id, std::string peer);
    [[nodiscard]] bool is_unseen_missed(const CallRow& call) const;
    [[nodiscard]] std::size_t missed_count() const { return unseen_missed.size() + pending_missed.size(); }

    /// The user has looked at the missed calls; gives how many there were. With `share`, this and the
    /// next prepare `pending_calls_seen_out`.
    std::size_t mark_calls_seen(bool share, const IdMaker& make_id);
    /// After `set_calls`, for the rows of calls that were seen before they had one. True when there is
    /// a mark to send.
    bool share_seen_rows(bool share, const IdMaker& make_id);
    CallsSeenApplied apply_remote_calls_seen(const CallSeenMark& mark);

    static void fields(auto& self, auto& field) {
        field.required("contacts", self.contacts);
        field.required("contacts_v", self.contacts_v);
        field.optional("me", self.me);
        field.required("calls", self.calls);
        field.required("calls_v", self.calls_v);
        field.required("texts", self.texts);
        field.required("smslog_v", self.smslog_v);
        field.required("unread", self.unread);
        field.optional("calls_seen_init", self.calls_seen_init);
        field.optional("calls_seen_offered", self.calls_seen_offered);
        field.optional("unseen_missed", self.unseen_missed);
        field.optional("pending_missed", self.pending_missed);
        field.optional("seen_live", self.seen_live);
        field.optional("remote_calls_seen", self.remote_calls_seen);
        field.optional("pending_calls_seen_out", self.pending_calls_seen_out);
        field.optional("missed_badge_off", self.missed_badge_off);
        field.optional("calls_floor_ts", self.calls_floor.ts);
        field.optional("calls_floor_row", self.calls_floor.row);
        field.optional("cc", self.cc);
        field.optional("sms_state_offered", self.sms_state_offered);
        field.optional("unseen", self.unseen);
        field.optional("hidden", self.hidden);
        field.optional("state_out", self.state_out);
        field.optional("sms_del_offered", self.sms_del_offered);
        field.optional("del_out", self.del_out);
        field.optional("sms_del_refused", self.sms_del_refused);
    }

private:
    /// A new call row, with the key of its number.
    struct Arrival {
        const CallRow* call;
        std::string peer;
    };

    void take_first_calls(std::string_view cc);
    [[nodiscard]] std::vector<Arrival> new_calls(std::span<const CallRow> old, std::string_view cc) const;
    void count_missed(std::span<const Arrival> arrivals);
    void settle_live(std::span<const Arrival> arrivals);
    bool take_live(std::string_view peer, const CallRow& call, std::size_t remaining);
    void count_row(const CallRow& call);
    void raise_calls_floor();
    void keep_seen(std::span<const PendingMissed> seen);
    void share_mark(const CallSeenMark& seen, const IdMaker& make_id);
};

}  // namespace kavex::engine
