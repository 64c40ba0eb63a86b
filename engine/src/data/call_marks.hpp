#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "data/records.hpp"

/// The small records by which a missed call counts once, and is seen once, on all of the user's devices.
namespace kavex::engine {

/// A call that rang here unanswered and waits for its log row.
struct PendingMissed {
    std::string id;    ///< The live call's.
    std::string peer;  ///< In the form of `normalize`.

    bool operator==(const PendingMissed&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("peer", self.peer);
    }
};

/// Such a call that the user has seen already, so that its row must not count.
struct SeenLive {
    std::string id;
    std::string peer;
    std::uint32_t age = 0;  ///< How many lists with new rows have come since.

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("peer", self.peer);
        field.optional("age", self.age);
    }
};

/// The missed calls are seen up to a time and a log row, and so are the live calls in `lids`.
struct CallSeenMark {
    Timestamp ts = 0;
    std::int64_t up_row = 0;
    Ids lids;
    std::optional<std::string> op;

    /// The "calls_seen" message, from the phone and to it.
    static CallSeenMark from_json(const Json& message);
    [[nodiscard]] Json json() const;

    /// Takes in what another mark covers. `op` stays.
    void raise_to(const CallSeenMark& other);

    bool operator==(const CallSeenMark&) const = default;

    static void fields(auto& self, auto& field) {
        field.optional("ts", self.ts);
        field.optional("up_row", self.up_row);
        field.optional("lids", self.lids);
        field.optional("op", self.op);
    }
};

/// A row's place in the call log: by time, then by row number.
struct CallPlace {
    Timestamp ts = 0;
    std::int64_t row = 0;  ///< 0 for an id that is no row number.

    static CallPlace of(const CallRow& call);

    auto operator<=>(const CallPlace&) const = default;
};

/// A row id as a number, if it is a positive one.
[[nodiscard]] std::optional<std::int64_t> num_id(std::string_view id);

/// The name of a missed call: "17@900" for row 17 at time 900.
std::string missed_key(std::string_view id, Timestamp ts);
bool key_covered_by_remote(std::string_view key, const CallSeenMark& mark);

/// The id of a live call or a mark without the white space around it, if that leaves 1 to 64 bytes.
[[nodiscard]] std::optional<std::string_view> trimmed_id(std::string_view id);
/// Moves or adds the ids to the end of a mark's list, which keeps its newest 50.
void append_lids(Ids& lids, const Ids& more);

}  // namespace kavex::engine
