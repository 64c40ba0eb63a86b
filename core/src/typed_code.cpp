#include "kavex_base/text.hpp"
#include "kavex_core/pair_code.hpp"

namespace kavex::core::pair_code {
namespace {

// Without 0, 1, I, L, O, U and Z, which are easily taken for one another or for 2 and V.
constexpr std::u32string_view alphabet = U"23456789ABCDEFGHJKMNPQRSTVWXY";
constexpr std::size_t code_length = 8;

struct Range {
    char32_t first;
    char32_t last = first;

    [[nodiscard]] constexpr bool holds(char32_t character) const {
        return character >= first && character <= last;
    }
};

/// Blanks, dashes and the invisible marks that come along when a code is copied.
constexpr auto dropped = std::to_array<Range>({
    {'\t'},
    {'\n'},
    {'\r'},
    {' '},
    {'-'},
    {0x00A0},
    {0x2000, 0x2015},
    {0x202A, 0x202F},
    {0x2060, 0x2069},
    {0x2212},
    {0x3000},
    {0xFE0F},
    {0xFEFF},
    {0xFF0D},
});

/// A run of characters, and the one that its first stands for.
struct Folding {
    Range from;
    char32_t to;
};

// Applied in this order, so that full-width small letters end up as capitals too.
constexpr auto foldings = std::to_array<Folding>({
    {{0xFF01, 0xFF5E}, '!'},  // full-width forms
    {{'a', 'z'}, 'A'},
    {{0x0660, 0x0669}, '0'},  // Arabic-Indic digits
    {{0x06F0, 0x06F9}, '0'},  // their Persian forms
});

char32_t fold(char32_t character) {
    for (const auto& [from, to] : foldings) {
        if (from.holds(character)) character = character - from.first + to;
    }
    return character;
}

/// Each place has its own weight, which catches swapped neighbours as well as one wrong symbol.
char32_t check_symbol(std::u32string_view symbols) {
    std::size_t sum = 0;
    for (std::size_t weight = 1; const char32_t symbol : symbols) sum += weight++ * alphabet.find(symbol);
    return alphabet[sum % alphabet.size()];
}

}  // namespace

Typed read(std::string_view text) {
    std::u32string symbols;
    for (const char32_t character : to_chars(text)) {
        if (std::ranges::any_of(dropped, [&](Range range) { return range.holds(character); })) continue;
        symbols += fold(character);
        if (!alphabet.contains(symbols.back())) return {Typed::Char};
    }
    if (symbols.empty()) return {Typed::Empty};
    if (symbols.size() < code_length) return {Typed::Short};
    if (symbols.size() > code_length) return {Typed::Long};
    if (symbols.back() != check_symbol(symbols.substr(0, code_length - 1))) return {Typed::Typo};
    return {Typed::Code, to_utf8(symbols)};
}

}  // namespace kavex::core::pair_code
