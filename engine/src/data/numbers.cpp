#include "kavex_engine/numbers.hpp"

#include <array>

#include "kavex_base/text.hpp"

namespace kavex::engine {
namespace {

/// Fewer digits than this beside a letter make a sender's name; more make a number with a remark.
constexpr std::size_t min_number_digits = 7;

bool has_plus(std::string_view number) {
    return number.starts_with('+') || trim(number).starts_with('+');
}

/// The digits, in ASCII, and the characters of `signs`.
std::string digits_and(std::u32string_view signs, std::string_view number) {
    std::string kept;
    while (!number.empty()) {
        const char32_t character = ascii_digit(pop_char(number));
        if (is_ascii_digit(character) || signs.contains(character)) kept += static_cast<char>(character);
    }
    return kept;
}

}  // namespace

char32_t ascii_digit(char32_t character) {
    constexpr std::array<char32_t, 3> zeros{0x0660, 0x06F0, 0xFF10};
    for (const char32_t zero : zeros) {
        if (character >= zero && character <= zero + 9) return U'0' + (character - zero);
    }
    return character;
}

std::string dialable(std::string_view number) {
    return (has_plus(number) ? "+" : "") + digits_and(U"*#", number);
}

std::string normalize(std::string_view number, std::string_view cc) {
    std::string digits = digits_and(U"", number);
    if (digits.empty() || (digits.size() < min_number_digits && has_letter(number))) {
        return std::string{number};
    }

    std::string_view rest = digits;
    if (rest.starts_with("00") || has_plus(number)) {
        if (rest.starts_with("00")) rest.remove_prefix(2);
        if (cc.empty() || !rest.starts_with(cc)) return std::string{"+"}.append(rest);
        rest.remove_prefix(cc.size());
    }
    if (rest.starts_with('0')) rest.remove_prefix(1);
    return rest.empty() ? digits : std::string{rest};
}

}  // namespace kavex::engine
