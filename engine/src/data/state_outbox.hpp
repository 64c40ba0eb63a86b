#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/gone.hpp"

namespace kavex::engine::sms_state {

struct Item {
    std::uint64_t n = 0;  ///< Unique, so that an answer never takes a later item of equal content.
    Gone gone;
    Timestamp at = 0;

    static void fields(auto& self, auto& field) {
        field.required("n", self.n);
        field.required("gone", self.gone);
        field.required("at", self.at);
    }
};

/// A message to the phone. It carries hide items or read marks, never both.
struct Msg {
    std::string op;
    std::vector<Gone> gone;
    Ids ids;
    std::vector<std::uint64_t> item_ns;
    Timestamp sent_at = 0;
    std::uint32_t sends = 1;

    [[nodiscard]] Json json() const;
};

/// What was read and hidden here and is still to be told to the phone. An entry stays queued until the
/// message that carries it is answered, so emptying `in_flight` makes everything go out again.
struct Outbox {
    std::vector<Item> hides;
    Ids reads;
    std::vector<Msg> in_flight;  ///< Not saved.
    std::uint64_t next_n = 0;

    /// Gives the number of items given up on, for their age or for lack of room.
    std::size_t add_hides(std::vector<Gone> items, Timestamp now);
    void add_reads(const Ids& ids);

    /// The messages to send now: repeats first, then new ones.
    std::vector<Msg> flush(Timestamp now, const IdMaker& make_id);
    /// False when no message in flight has this op.
    bool on_answer(std::string_view op);
    void clear();

    static void fields(auto& self, auto& field) {
        field.optional("hides", self.hides);
        field.optional("reads", self.reads);
        field.optional("next_n", self.next_n);
    }

private:
    void drop_stale_hides(Timestamp now);
    [[nodiscard]] std::optional<Msg> next(Timestamp now) const;
    [[nodiscard]] Msg next_hides() const;
    [[nodiscard]] Msg next_reads() const;
};

}  // namespace kavex::engine::sms_state
