#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "data/gone.hpp"

/// Deleting texts on the phone itself.
namespace kavex::engine::sms_delete {

/// Texts by their log row, their date and whether they went out.
using Rows = std::vector<std::tuple<std::string, Timestamp, bool>>;
using Live = std::vector<sms_state::Live>;

/// Every text of a conversation up to a row and a date.
struct Thread {
    std::string peer;
    std::int64_t row = 0;
    Timestamp ts = 0;

    bool operator==(const Thread&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("peer", self.peer);
        field.required("row", self.row);
        field.required("ts", self.ts);
    }
};

using Target = std::variant<Rows, Live, Thread>;

constexpr std::array<std::string_view, 3> saved_names(const Target&) {
    return {"Rows", "Live", "Thread"};
}

/// Neither gives a target for a text that the phone doesn't have.
std::vector<Target> single(const Text& text);
std::vector<Target> thread(std::span<const Text> texts, std::string_view peer);

struct Op {
    std::string op;
    Target what;
    Timestamp at = 0;

    // Not saved: after a restart every operation is due at once.
    Timestamp due = 0;
    std::uint32_t attempts = 0;
    bool in_flight = false;

    static void fields(auto& self, auto& field) {
        field.required("op", self.op);
        field.required("what", self.what);
        field.required("at", self.at);
    }
};

enum class Outcome { NoSuchOp, Done, Refused, Retry };

/// One operation a target, sent again at growing intervals until the phone answers or a week has passed.
struct DeleteQueue {
    std::vector<Op> ops;

    void add(std::vector<Target> targets, Timestamp now, const IdMaker& make_id);
    /// The "sms_del" messages to send now.
    std::vector<Json> flush(Timestamp now);
    Outcome on_done(std::string_view op, std::string_view why, Timestamp now);
    /// For a new session: every operation starts over, as if it had never been sent.
    void forget_sent();

    static void fields(auto& self, auto& field) { field.optional("ops", self.ops); }
};

}  // namespace kavex::engine::sms_delete
