/*
 * Reads and writes UTF-8 a character at a time and builds trimming, splitting, counting and case
 * changes on that. Most functions that look at characters shrink a local view from the front
 * through pop_char, and positions in the original come from text.size() - rest.size(). Malformed
 * input does not stop them: a bad sequence reads as U+FFFD. The functions that return string_views
 * point into the caller's text, which must outlive them.
 */
#include "kavex_base/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kavex {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

/// Negative for a sequence that is not UTF-8.
UChar32 pop_code_point(std::string_view& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // One character needs no more than U8_MAX_LENGTH bytes, and the cap keeps the size within an
    // int for a text of any length.
    const auto size = static_cast<int>(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    int used = 0;
    UChar32 code_point = 0;
    U8_NEXT(bytes, used, size, code_point);
    text.remove_prefix(used);
    return code_point;
}

bool is_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

}  // namespace

char32_t pop_char(std::string_view& text) {
    const UChar32 code_point = pop_code_point(text);
    return code_point < 0 ? replacement_character : static_cast<char32_t>(code_point);
}

void push_char(std::string& text, char32_t character) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values past 0x10FFFF have to be replaced
    // first.
    const char32_t scalar =
        character > 0x10FFFF || U_IS_SURROGATE(character) ? replacement_character : character;
    std::array<std::uint8_t, U8_MAX_LENGTH> bytes{};
    std::size_t size = 0;
    U8_APPEND_UNSAFE(bytes, size, scalar);
    text.append(bytes.begin(), bytes.begin() + size);
}

std::u32string to_chars(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += pop_char(text);
    return characters;
}

std::string to_utf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) push_char(text, character);
    return text;
}

bool is_utf8(std::string_view bytes) {
    if (is_ascii(bytes)) return true;
    while (!bytes.empty()) {
        if (pop_code_point(bytes) < 0) return false;
    }
    return true;
}

std::string repair_utf8(std::string_view bytes) {
    // Valid text is copied byte for byte. Otherwise the round trip through pop_char puts one
    // U+FFFD in place of a bad sequence.
    return is_utf8(bytes) ? std::string{bytes} : to_utf8(to_chars(bytes));
}

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count) pop_char(text);
    return count;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count) pop_char(rest);
    return text.substr(0, text.size() - rest.size());
}

std::string_view first_bytes(std::string_view text, std::size_t size) {
    if (text.size() <= size) return text;
    while (size > 0 && U8_IS_TRAIL(text[size])) --size;
    return text.substr(0, size);
}

bool is_space(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool is_letter(char32_t character) {
    return u_isUAlphabetic(static_cast<UChar32>(character));
}

bool is_alphanumeric(char32_t character) {
    // The N mask takes in letter-like and other numbers, such as Ⅷ and ½, besides decimal digits.
    return is_letter(character) || (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

bool is_control(char32_t character) {
    return u_charType(static_cast<UChar32>(character)) == U_CONTROL_CHAR;
}

bool has_letter(std::string_view text) {
    while (!text.empty()) {
        if (is_letter(pop_char(text))) return true;
    }
    return false;
}

std::string_view trim(std::string_view text) {
    // Both ends start at the text's end, so a text of spaces alone gives an empty view. For " a b
    // ", first becomes 1 and last moves to 2 and then 4.
    std::size_t first = text.size();
    std::size_t last = text.size();
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t start = text.size() - rest.size();
        if (is_space(pop_char(rest))) continue;
        first = std::min(first, start);
        last = text.size() - rest.size();
    }
    return text.substr(first, last - first);
}

std::string to_lower(std::string_view text) {
    if (is_ascii(text)) return to_ascii_lower(text);
    std::string lower;
    icu::StringByteSink sink{&lower};
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece{text}, sink, nullptr, status);
    // If ICU reports an error, the text comes back with its case unchanged rather than half
    // converted.
    return U_SUCCESS(status) ? lower : std::string{text};
}

std::string to_ascii_lower(std::string_view text) {
    std::string lower{text};
    for (char& c : lower) {
        // Bytes of multi-byte characters are 0x80 or above and so fall outside this range, which
        // keeps UTF-8 intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// There is one field more than there are separators: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty field.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t end = text.find(separator);
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return fields;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = text.size() - rest.size();
        if (!is_space(pop_char(rest))) continue;
        // In a run of spaces end equals start, so no empty word is added.
        if (end > start) found.push_back(text.substr(start, end - start));
        start = text.size() - rest.size();
    }
    if (start < text.size()) found.push_back(text.substr(start));
    return found;
}

std::string join(std::span<const std::string> texts, std::string_view separator) {
    std::string joined;
    for (const std::string& text : texts) {
        // The first element is known by its address, not by joined being empty, so a leading empty
        // string still gets its separator: "" and "a" give ",a" with a comma.
        if (&text != texts.data()) joined += separator;
        joined += text;
    }
    return joined;
}

}  // namespace kavex
