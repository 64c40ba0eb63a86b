#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "data/records.hpp"

/// Hide items: the news that a text or a conversation is gone, as it travels between the user's
/// computers through the phone.
namespace kavex::engine::sms_state {

/// A text that the phone knows by its log row. It brings either `id`, or `num` and `fp`.
struct Row {
    std::string b;
    Timestamp ts = 0;
    bool out = false;
    std::string id;  ///< Its live name.
    std::string num;
    std::string fp;

    bool operator==(const Row&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("b", self.b);
        field.required("ts", self.ts);
        field.required("out", self.out);
        field.required("id", self.id);
        field.required("num", self.num);
        field.required("fp", self.fp);
    }
};

/// A text that has no log row yet.
struct Live {
    std::string id;
    std::string num;
    std::string fp;
    Timestamp ts = 0;
    bool out = false;

    [[nodiscard]] Json json() const;

    bool operator==(const Live&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("num", self.num);
        field.required("fp", self.fp);
        field.required("ts", self.ts);
        field.required("out", self.out);
    }
};

using Names = Ids;

/// A conversation up to a log row and a date.
struct Cut {
    std::string peer;
    std::int64_t row = 0;
    Timestamp ts = 0;
    Timestamp old = 0;  ///< Texts without a row are covered only up to this earlier date.

    bool operator==(const Cut&) const = default;

    static void fields(auto& self, auto& field) {
        field.required("peer", self.peer);
        field.required("row", self.row);
        field.required("ts", self.ts);
        field.required("old", self.old);
    }
};

using Gone = std::variant<Row, Live, Names, Cut>;

constexpr std::array<std::string_view, 4> saved_names(const Gone&) {
    return {"Row", "Live", "Names", "Cut"};
}

[[nodiscard]] std::optional<Row> row_gone(const Text& text);
[[nodiscard]] std::optional<Live> live_gone(const Text& text);

/// One item for each text that the phone has.
std::vector<Gone> singles(std::span<const Text> texts);
/// The items for a whole conversation.
std::vector<Gone> thread(std::span<const Text> texts, Timestamp now);

/// The "sms_hide" message, still without its "op".
Json hide_json(std::span<const Gone> items);
/// The items of the phone's "sms_hide" message, without the malformed ones.
std::vector<Gone> gone_from(const Json& message);
/// The names in the "ids" of a phone message. A bare row id is none, since rows are given out again.
Ids ids_from(const Json& ids);
Ids names_in(std::span<const Gone> items);

}  // namespace kavex::engine::sms_state
