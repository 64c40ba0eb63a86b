#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kavex_base/json.hpp"
#include "kavex_base/time.hpp"

/// What we keep of the phone. Its rows are read leniently: a missing or mistyped value is empty, 0 or absent.
namespace kavex::engine {

using Ids = std::vector<std::string>;
using IdSet = std::set<std::string, std::less<>>;
/// Gives an id that was never used before: `fresh_id`, outside of tests.
using IdMaker = std::function<std::string()>;

enum class Status { Received, Sending, Sent, Failed };

constexpr std::array<std::string_view, 4> saved_names(Status) {
    return {"Received", "Sending", "Sent", "Failed"};
}

/// The error of a text that was still going out when the program stopped. It may have left after all.
inline constexpr std::string_view interrupted = "interrupted";

struct Text {
    /// "b" and the row for a text of the phone's log, "s-" and digits for one written here, and
    /// otherwise the id under which the phone reported it live.
    std::string id;
    std::string peer;  ///< As the phone wrote it; compare through `normalize`.
    std::optional<std::string> name;
    std::string body;
    Timestamp date = 0;
    bool incoming = false;
    Status status = Status::Received;
    std::optional<std::string> error;
    std::optional<std::string> bridge_id;  ///< Its row in the phone's message log.
    std::optional<std::int64_t> sim;
    std::optional<bool> delivered;       ///< Absent until a delivery report comes.
    std::optional<std::string> live_id;  ///< Its id before it turned up in the log.

    /// False while it is going out and when that failed: the phone has no such text.
    [[nodiscard]] bool on_phone() const { return status == Status::Received || status == Status::Sent; }
    /// Whether it has, or once had, this id.
    [[nodiscard]] bool known_as(std::string_view other) const { return id == other || live_id == other; }

    bool operator==(const Text&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("peer", self.peer);
        field.optional("name", self.name);
        field.required("body", self.body);
        field.required("date", self.date);
        field.required("incoming", self.incoming);
        field.required("status", self.status);
        field.optional("error", self.error);
        field.optional("bridge_id", self.bridge_id);
        field.optional("sim", self.sim);
        field.optional("delivered", self.delivered);
        field.optional("live_id", self.live_id);
    }
};

/// The call types of the phone's log that mean something here. A row may carry any other number.
namespace call_kind {
inline constexpr std::int64_t answered = 1;
inline constexpr std::int64_t outgoing = 2;
inline constexpr std::int64_t missed = 3;
inline constexpr std::int64_t rejected = 5;
inline constexpr std::int64_t blocked = 6;
}  // namespace call_kind

struct CallRow {
    std::string id;
    std::string num;
    std::optional<std::string> name;  ///< Never empty.
    std::int64_t kind = 0;
    Timestamp ts = 0;
    std::int64_t dur = 0;
    std::optional<std::int64_t> sim;

    static CallRow from_json(const Json& row);

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("num", self.num);
        field.optional("name", self.name);
        field.required("kind", self.kind);
        field.required("ts", self.ts);
        field.required("dur", self.dur);
        field.optional("sim", self.sim);
    }
};

struct Contact {
    std::string id;
    std::string n;                                       ///< The name.
    std::vector<std::pair<std::string, std::string>> p;  ///< The numbers, each with its label.
    std::optional<std::string> ph;                       ///< The hash of the photo.

    /// Nothing for a row without a list of numbers.
    [[nodiscard]] static std::optional<Contact> from_json(const Json& row);
    /// As the views show it.
    [[nodiscard]] Json json() const;

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("n", self.n);
        field.required("p", self.p);
        field.optional("ph", self.ph);
    }
};

/// One row of the phone's message log, on its way to becoming a `Text`.
struct SmsRow {
    std::string id;
    std::string num;
    std::string body;
    Timestamp ts = 0;
    Timestamp sent = 0;  ///< When the sender sent it; 0 when the log doesn't say.
    bool out = false;
    std::optional<std::int64_t> sim;
    std::optional<std::int64_t> dl;  ///< The delivery report: 1 is delivered.

    static SmsRow from_json(const Json& row);
};

}  // namespace kavex::engine
