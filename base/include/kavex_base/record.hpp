#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include "kavex_base/json.hpp"

/// Saved records: written with every key in the order of declaration, and read back whole or not at all.
///
/// A record lists its fields once, for both directions:
///
///     struct Place {
///         std::string host;
///         std::optional<std::uint16_t> port;
///
///         static void fields(auto& self, auto& field) {
///             field.required("host", self.host);
///             field.optional("port", self.port);  // keeps its default when the key is missing
///         }
///     };
///
/// A field may be a flag, an integer, a text, a `Json`, another record, an optional, a pair or tuple (an
/// array), a map with text keys, any other container, or an enum whose namespace has a function
/// `saved_names(Enum)` that gives the names of its values in order. A variant has such a function too, and
/// is an object whose one key names its alternative. Any other type brings a member `saved()` that gives
/// one of these, and a constructor from it.
namespace kavex {

namespace record {

template <typename T>
void write(std::string& out, const T& value);

template <typename T>
[[nodiscard]] bool read(const Json& json, T& value);

class FieldWriter {
public:
    explicit FieldWriter(std::string& out) : out_(out) {}

    void required(std::string_view key, const auto& value) {
        if (!std::exchange(first_, false)) out_ += ',';
        dump_text(out_, key);
        out_ += ':';
        write(out_, value);
    }

    void optional(std::string_view key, const auto& value) { required(key, value); }

private:
    std::string& out_;
    bool first_ = true;
};

/// Takes the fields from an object by key, or from an array by position.
class FieldReader {
public:
    explicit FieldReader(const Json& json)
        : json_(json), ok_(json.is_array() || (json.is_object() && each_key_once(json.members()))) {}

    void required(std::string_view key, auto& value) {
        const Json* found = next(key);
        ok_ = ok_ && found && read(*found, value);
    }

    void optional(std::string_view key, auto& value) {
        const Json* found = next(key);
        ok_ = ok_ && (!found || read(*found, value));
    }

    [[nodiscard]] bool ok() const { return ok_ && position_ >= json_.items().size(); }

private:
    static bool each_key_once(std::span<const Json::Member> members) {
        return std::ranges::adjacent_find(members, std::ranges::equal_to{}, &Json::Member::key) ==
               members.end();
    }

    const Json* next(std::string_view key) {
        const std::size_t position = position_++;
        if (position < json_.items().size()) return &json_.at(position);
        return json_.contains(key) ? &json_[key] : nullptr;
    }

    const Json& json_;
    bool ok_;
    std::size_t position_ = 0;
};

template <typename T>
concept Record = requires(const T& value, FieldWriter& writer) { T::fields(value, writer); };
template <typename T>
concept Wrapper = requires(const T& value) { value.saved(); };
template <typename T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <typename T>
concept Map = requires { typename T::mapped_type; };
template <typename T>
concept Tuple = requires { std::tuple_size<T>::value; };
template <typename T>
concept Variant = requires { std::variant_size<T>::value; };

template <typename T>
void write_container(std::string& out, const T& container) {
    static_assert(!requires { typename T::hasher; }, "saved maps and sets must be sorted");
    if constexpr (Map<T>) {
        out += '{';
        FieldWriter writer{out};
        for (const auto& [key, item] : container) writer.required(key, item);
        out += '}';
    } else {
        const char* separator = "";
        const auto write_item = [&](const auto& item) {
            out += std::exchange(separator, ",");
            write(out, item);
        };
        out += '[';
        if constexpr (Tuple<T>) {
            std::apply([&](const auto&... items) { (write_item(items), ...); }, container);
        } else {
            for (const auto& item : container) write_item(item);
        }
        out += ']';
    }
}

template <typename T>
void write(std::string& out, const T& value) {
    if constexpr (std::same_as<T, std::string>) {
        dump_text(out, value);
    } else if constexpr (std::same_as<T, Json>) {
        value.dump_to(out);
    } else if constexpr (std::integral<T>) {
        Json(value).dump_to(out);
    } else if constexpr (std::is_enum_v<T>) {
        dump_text(out, saved_names(value)[std::to_underlying(value)]);
    } else if constexpr (Optional<T>) {
        value ? write(out, *value) : Json().dump_to(out);
    } else if constexpr (Variant<T>) {
        out += '{';
        const auto name = saved_names(value)[value.index()];
        std::visit([&](const auto& held) { FieldWriter{out}.required(name, held); }, value);
        out += '}';
    } else if constexpr (Wrapper<T>) {
        write(out, value.saved());
    } else if constexpr (Record<T>) {
        out += '{';
        FieldWriter writer{out};
        T::fields(value, writer);
        out += '}';
    } else {
        write_container(out, value);
    }
}

template <typename T>
bool read_container(const Json& json, T& container) {
    container = {};
    if constexpr (Map<T>) {
        // Of a key given twice, the later value counts.
        for (const auto& [key, saved] : json.members()) {
            typename T::mapped_type item{};
            if (!read(saved, item)) return false;
            container.insert_or_assign(key, std::move(item));
        }
        return json.is_object();
    } else if constexpr (Tuple<T>) {
        std::size_t index = 0;
        return json.items().size() == std::tuple_size_v<T> &&
               std::apply([&](auto&... items) { return (read(json.at(index++), items) && ...); }, container);
    } else {
        for (const Json& saved : json.items()) {
            typename T::value_type item{};
            if (!read(saved, item)) return false;
            container.insert(container.end(), std::move(item));
        }
        return json.is_array();
    }
}

template <std::size_t index = 0, typename T>
bool read_variant(const Json::Member& named, T& variant) {
    if constexpr (index < std::variant_size_v<T>) {
        if (named.key != saved_names(variant)[index]) return read_variant<index + 1>(named, variant);
        return read(named.value, variant.template emplace<index>());
    }
    return false;
}

template <typename T>
bool take(std::optional<T> found, T& value) {
    if (found) value = std::move(*found);
    return found.has_value();
}

template <typename T>
bool read(const Json& json, T& value) {
    if constexpr (std::same_as<T, std::string>) {
        return take(json.as_text(), value);
    } else if constexpr (std::same_as<T, Json>) {
        value = json;
        return json.keys_are_distinct();
    } else if constexpr (std::same_as<T, bool>) {
        return take(json.as_bool(), value);
    } else if constexpr (std::integral<T>) {
        return take(json.as_int<T>(), value);
    } else if constexpr (std::is_enum_v<T>) {
        const auto& names = saved_names(value);
        const auto name = std::ranges::find(names, json.text());
        value = static_cast<T>(name - names.begin());
        return name != names.end();
    } else if constexpr (Optional<T>) {
        value.reset();
        return json.is_null() || read(json, value.emplace());
    } else if constexpr (Variant<T>) {
        return json.members().size() == 1 && read_variant(json.members().front(), value);
    } else if constexpr (Wrapper<T>) {
        std::remove_cvref_t<decltype(value.saved())> saved{};
        return read(json, saved) && take(std::optional{T(std::move(saved))}, value);
    } else if constexpr (Record<T>) {
        FieldReader reader{json};
        T::fields(value, reader);
        return reader.ok();
    } else {
        return read_container(json, value);
    }
}

}  // namespace record

template <typename T>
std::string write_record(const T& value) {
    std::string text;
    record::write(text, value);
    return text;
}

/// Unknown keys are skipped. A key given twice in a record or a `Json` value, a missing required key or a
/// value of the wrong type, at any depth, refuses the whole text; of a map's key given twice, the later
/// value counts.
template <typename T>
[[nodiscard]] std::optional<T> read_record(std::string_view text) {
    const auto json = Json::parse(text, Json::RepeatedKeys::KeepAll);
    T value{};
    if (!json || !record::read(*json, value)) return std::nullopt;
    return value;
}

}  // namespace kavex
