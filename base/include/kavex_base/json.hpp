#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kavex {

/// Any integer type but bool and char, which are no numbers.
template <typename T>
concept JsonInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

/// A JSON value that is safe to fill from the network and to read without checking its shape first.
///
/// Nothing throws and nothing is coerced: what is missing reads as null, and 1, 1.0, true and "1" all
/// differ. Objects keep their keys sorted.
///
///     const Json ping{{"t", "ping"}, {"n", 7}};
///     if (message["t"] == "pong") use(message["n"].as_int().value_or(0));
class Json {
public:
    struct Field;
    struct Member;
    using Array = std::vector<Json>;

    /// Deeper text is refused, so that no value can overflow the stack.
    static constexpr std::size_t max_depth = 128;

    /// What becomes of a key that an object gives twice. `KeepLast` keeps its last value, as most readers
    /// do. `KeepAll` keeps every member, equal keys side by side in the order given, for a reader that
    /// judges repeats itself, as the saved records' does.
    enum class RepeatedKeys { KeepLast, KeepAll };

    /// Nothing unless all of `text` is one JSON value.
    [[nodiscard]] static std::optional<Json> parse(std::string_view text,
                                                   RepeatedKeys repeated = RepeatedKeys::KeepLast);

    static Json object();
    static Json array(Array items = {});

    Json();
    Json(std::nullptr_t);
    Json(std::same_as<bool> auto flag);
    Json(JsonInteger auto number);
    Json(double number);
    Json(const char* text);
    Json(std::string_view text);
    Json(std::string text);
    Json(Array items);
    /// Braces always make an object.
    Json(std::initializer_list<Field> fields);

    /// An absent value is null.
    template <typename T>
    Json(const std::optional<T>& value) : Json(value ? Json(*value) : Json()) {}

    template <typename T>
    Json(const std::vector<T>& items) : Json(Array(items.begin(), items.end())) {}

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    [[nodiscard]] bool is_null() const;
    [[nodiscard]] bool is_text() const;
    [[nodiscard]] bool is_array() const;
    [[nodiscard]] bool is_object() const;

    [[nodiscard]] std::optional<bool> as_bool() const;
    [[nodiscard]] std::optional<std::string> as_text() const;
    /// Any number, whole or not.
    [[nodiscard]] std::optional<double> as_number() const;

    /// Only a number written without fraction or exponent, and only if it fits `T`.
    template <JsonInteger T = std::int64_t>
    [[nodiscard]] std::optional<T> as_int() const {
        if (const auto* number = std::get_if<std::int64_t>(&value_)) return fit<T>(*number);
        if (const auto* number = std::get_if<std::uint64_t>(&value_)) return fit<T>(*number);
        return std::nullopt;
    }

    // The lenient readers: a value of another type is empty.
    [[nodiscard]] const std::string& text() const;
    [[nodiscard]] std::span<const Json> items() const;
    [[nodiscard]] std::span<const Member> members() const;

    /// Null when this is no object or lacks the key.
    const Json& operator[](std::string_view key) const;
    /// Null when this is no array or is too short.
    [[nodiscard]] const Json& at(std::size_t index) const;
    [[nodiscard]] bool contains(std::string_view key) const;

    /// Adds or replaces a member. Any other value first becomes an empty object.
    Json& set(std::string_view key, Json value);
    void erase(std::string_view key);
    /// Appends an item. Any other value first becomes an empty array.
    void push(Json item);

    /// Compact text, always valid UTF-8.
    [[nodiscard]] std::string dump() const;
    void dump_to(std::string& out) const;

    bool operator==(const Json& other) const;

    /// False when an object, here or at any depth, holds one key twice: only `KeepAll` makes such values.
    [[nodiscard]] bool keys_are_distinct() const;

private:
    class Builder;
    using Object = std::vector<Member>;
    // The unsigned alternative holds only what the signed one can't, so equal numbers compare equal.
    using Value =
        std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

    template <typename T>
    static std::optional<T> fit(auto number) {
        if (!std::in_range<T>(number)) return std::nullopt;
        return static_cast<T>(number);
    }

    /// Sorts the members, and treats a key that came more than once as `repeated` says.
    void assign_members(Object members, RepeatedKeys repeated);

    Value value_;
};

/// One key and value between the braces of an object.
struct Json::Field {
    std::string_view key;
    mutable Json value;  // so that it can be moved out of the initializer list
};

struct Json::Member {
    std::string key;
    Json value;

    bool operator==(const Member&) const = default;
};

Json::Json(std::same_as<bool> auto flag) : value_(std::in_place_type<bool>, flag) {}

Json::Json(JsonInteger auto number) : value_(static_cast<std::int64_t>(number)) {
    if (!std::in_range<std::int64_t>(number)) value_ = static_cast<std::uint64_t>(number);
}

/// Appends `text` as a JSON string, with its quotes.
void dump_text(std::string& out, std::string_view text);

std::ostream& operator<<(std::ostream& stream, const Json& value);

}  // namespace kavex
