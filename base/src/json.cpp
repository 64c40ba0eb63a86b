#include "kavex_base/json.hpp"

#include <algorithm>

namespace kavex {
namespace {

const Json null;
const std::string no_text;

/// Where `key` is in the sorted members, or where it belongs.
auto place_of(auto& members, std::string_view key) {
    return std::ranges::lower_bound(members, key, std::less<>{}, &Json::Member::key);
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(double number) : value_(number) {}
Json::Json(const char* text) : value_(std::in_place_type<std::string>, text) {}
Json::Json(std::string_view text) : value_(std::in_place_type<std::string>, text) {}
Json::Json(std::string text) : value_(std::move(text)) {}
Json::Json(Array items) : value_(std::move(items)) {}

Json::Json(std::initializer_list<Field> fields) : value_(std::in_place_type<Object>) {
    std::get<Object>(value_).reserve(fields.size());
    for (const Field& field : fields) set(field.key, std::move(field.value));
}

Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// Both go through a value of their own, since `other` may be a part of this one.
Json& Json::operator=(const Json& other) {
    return *this = Json(other);
}

Json& Json::operator=(Json&& other) noexcept {
    Value taken = std::move(other.value_);
    value_ = std::move(taken);
    return *this;
}

Json Json::object() {
    return Json(std::initializer_list<Field>{});
}

Json Json::array(Array items) {
    return items;
}

bool Json::is_null() const {
    return std::holds_alternative<std::nullptr_t>(value_);
}

bool Json::is_text() const {
    return std::holds_alternative<std::string>(value_);
}

bool Json::is_array() const {
    return std::holds_alternative<Array>(value_);
}

bool Json::is_object() const {
    return std::holds_alternative<Object>(value_);
}

std::optional<bool> Json::as_bool() const {
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
    return std::nullopt;
}

std::optional<std::string> Json::as_text() const {
    if (!is_text()) return std::nullopt;
    return text();
}

std::optional<double> Json::as_number() const {
    if (const auto* number = std::get_if<double>(&value_)) return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*number);
    if (const auto* number = std::get_if<std::uint64_t>(&value_)) return static_cast<double>(*number);
    return std::nullopt;
}

const std::string& Json::text() const {
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : no_text;
}

std::span<const Json> Json::items() const {
    if (const auto* items = std::get_if<Array>(&value_)) return *items;
    return {};
}

std::span<const Json::Member> Json::members() const {
    if (const auto* members = std::get_if<Object>(&value_)) return *members;
    return {};
}

const Json& Json::operator[](std::string_view key) const {
    const auto all = members();
    const auto member = place_of(all, key);
    return member != all.end() && member->key == key ? member->value : null;
}

const Json& Json::at(std::size_t index) const {
    return index < items().size() ? items()[index] : null;
}

bool Json::contains(std::string_view key) const {
    return &(*this)[key] != &null;
}

Json& Json::set(std::string_view key, Json value) {
    auto& members = is_object() ? std::get<Object>(value_) : value_.emplace<Object>();
    const auto member = place_of(members, key);
    if (member != members.end() && member->key == key) {
        member->value = std::move(value);
    } else {
        members.insert(member, Member{std::string{key}, std::move(value)});
    }
    return *this;
}

void Json::erase(std::string_view key) {
    if (!contains(key)) return;
    auto& members = std::get<Object>(value_);
    members.erase(place_of(members, key));
}

void Json::push(Json item) {
    auto& items = is_array() ? std::get<Array>(value_) : value_.emplace<Array>();
    items.push_back(std::move(item));
}

bool Json::operator==(const Json& other) const {
    return value_ == other.value_;
}

void Json::assign_members(Object members, RepeatedKeys repeated) {
    const bool in_order =
        std::ranges::adjacent_find(members, std::greater_equal<>{}, &Member::key) == members.end();
    if (!in_order && repeated == RepeatedKeys::KeepAll) {
        std::ranges::stable_sort(members, {}, &Member::key);
    } else if (!in_order) {
        // `unique` keeps the first of equal keys, so the last given must come first.
        std::ranges::reverse(members);
        std::ranges::stable_sort(members, {}, &Member::key);
        members.erase(std::ranges::unique(members, {}, &Member::key).begin(), members.end());
    }
    value_.emplace<Object>(std::move(members));
}

bool Json::keys_are_distinct() const {
    const auto key_repeats = [](const Member& one, const Member& next) { return one.key == next.key; };
    const auto members = this->members();
    return std::ranges::adjacent_find(members, key_repeats) == members.end() &&
           std::ranges::all_of(members,
                               [](const Member& member) { return member.value.keys_are_distinct(); }) &&
           std::ranges::all_of(items(), &Json::keys_are_distinct);
}

}  // namespace kavex
