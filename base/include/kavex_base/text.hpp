#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8, and a character is a Unicode scalar value. Bytes that are not UTF-8 read as U+FFFD.
namespace kavex {

/// Takes the first character off `text`, which must not be empty.
char32_t pop_char(std::string_view& text);
void push_char(std::string& text, char32_t character);

std::u32string to_chars(std::string_view text);
std::string to_utf8(std::u32string_view characters);

[[nodiscard]] bool is_utf8(std::string_view bytes);
std::string repair_utf8(std::string_view bytes);

std::size_t char_count(std::string_view text);
/// At most the first `count` characters.
std::string_view first_chars(std::string_view text, std::size_t count);
/// As many whole characters as fit into `size` bytes.
std::string_view first_bytes(std::string_view text, std::size_t size);

// These four know all of Unicode.
bool is_space(char32_t character);
bool is_letter(char32_t character);
bool is_alphanumeric(char32_t character);
bool is_control(char32_t character);

constexpr bool is_ascii_digit(char32_t character) {
    return character >= '0' && character <= '9';
}

constexpr bool is_ascii_letter(char32_t character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool has_letter(std::string_view text);

/// Without the white space at either end.
std::string_view trim(std::string_view text);

/// The full case mapping, the same in every locale.
std::string to_lower(std::string_view text);
std::string to_ascii_lower(std::string_view text);

/// Every field, empty ones included: the empty text is one empty field.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The runs between white space.
std::vector<std::string_view> words(std::string_view text);
std::string join(std::span<const std::string> texts, std::string_view separator);

/// The whole text as a number that fits `T`, with an optional sign.
template <std::integral T>
[[nodiscard]] std::optional<T> parse_number(std::string_view text, int base = 10) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T number{};
    const char* const last = std::to_address(text.end());
    const auto [end, error] = std::from_chars(std::to_address(text.begin()), last, number, base);
    if (error != std::errc{} || end != last) return std::nullopt;
    return number;
}

}  // namespace kavex
