#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/apply_hide.hpp"

namespace kavex::engine::sms_state {

/// One deleted text, remembered by its log row or, until it has one, by `peer` and `words`.
struct HiddenText {
    std::optional<std::string> row;
    std::string peer;
    std::string words;  ///< The fingerprint of its body.
    Timestamp date = 0;
    bool incoming = false;

    static void fields(auto& self, auto& field) {
        field.optional("row", self.row);
        field.required("peer", self.peer);
        field.required("words", self.words);
        field.required("date", self.date);
        field.required("incoming", self.incoming);
    }
};

/// A conversation deleted up to a date and, where that is known, a log row.
struct HiddenThread {
    std::string peer;
    Timestamp up_to = 0;
    std::optional<std::int64_t> up_to_row;

    static void fields(auto& self, auto& field) {
        field.required("peer", self.peer);
        field.required("up_to", self.up_to);
        field.optional("up_to_row", self.up_to_row);
    }
};

/// The cut that covers what either of two cuts of one conversation does.
HiddenThread join(const HiddenThread& a, const HiddenThread& b);

/// The texts deleted here or on another computer. The phone's log still holds them, and without this
/// memory its next list would bring them back. Each list is capped, oldest first.
struct Hidden {
    std::vector<HiddenText> texts;
    std::vector<HiddenThread> threads;
    Ids rows;  ///< Row keys from other computers.

    void delete_text(const Text& text);
    void delete_thread(std::span<const Text> conversation, std::string_view peer, std::string_view cc);
    void add_cut(HiddenThread cut, std::string_view cc);

    /// Remembers what another computer hid: its items, and what `apply_hide` made of them.
    void add_remote(const HideApplied& applied, std::span<const Gone> items, std::string_view cc);
    void add_remote_rows(const Ids& keys);
    void add_remote_live(const Live& text, std::string_view cc);

    /// The ids of the rows to leave out of a log list. A text remembered by content keeps the row that
    /// it finds here, and is forgotten if it finds none within a week.
    IdSet hidden(std::span<const SmsRow> list, std::span<const Text> stored, Timestamp now,
                 std::string_view cc);

    static void fields(auto& self, auto& field) {
        field.optional("texts", self.texts);
        field.optional("threads", self.threads);
        field.optional("rows", self.rows);
    }
};

}  // namespace kavex::engine::sms_state
