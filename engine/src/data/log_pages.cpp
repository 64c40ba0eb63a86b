#include "data/log_pages.hpp"

#include <algorithm>

#include "kavex_base/text.hpp"

namespace kavex::engine::logrelay {
namespace {

constexpr std::size_t max_pages = 1000;
constexpr std::size_t min_number_digits = 7;
constexpr std::size_t shown_digits = 2;
constexpr char32_t bullet = U'•';

using Chars = std::u32string;
using CharView = std::u32string_view;

bool is_ascii_alphanumeric(char32_t character) {
    return is_ascii_digit(character) || is_ascii_letter(character);
}

/// The length of the number that `text` begins with, up to its last digit; 0 when it begins with none.
std::size_t number_length(CharView text) {
    const std::size_t first_digit = text.starts_with(U'+') || text.starts_with(U'(') ? 1 : 0;
    if (first_digit >= text.size() || !is_ascii_digit(text[first_digit])) return 0;
    return text.substr(0, text.find_first_not_of(U"0123456789 ()+-")).find_last_of(U"0123456789") + 1;
}

Chars mask_numbers(CharView text) {
    Chars out;
    while (!text.empty()) {
        const CharView run = text.substr(0, std::max<std::size_t>(number_length(text), 1));
        Chars digits;
        std::ranges::copy_if(run, std::back_inserter(digits), is_ascii_digit);
        if (digits.size() < min_number_digits) {
            out += run;
        } else {
            std::fill(digits.begin(), digits.end() - shown_digits, bullet);
            out += digits;
        }
        text.remove_prefix(run.size());
    }
    return out;
}

constexpr std::size_t address_length = CharView{U"00:11:22:33:44:55"}.size();

bool is_hardware_address(CharView text, std::size_t start) {
    const std::size_t end = start + address_length;
    if (end > text.size() || (start > 0 && is_ascii_alphanumeric(text[start - 1])) ||
        (end < text.size() && is_ascii_alphanumeric(text[end]))) {
        return false;
    }
    for (std::size_t i = 0; i < address_length; ++i) {
        const CharView allowed = i % 3 == 2 ? U":" : U"0123456789abcdefABCDEF";
        if (!allowed.contains(text[start + i])) return false;
    }
    return true;
}

Chars mask_hardware_addresses(CharView text) {
    Chars out;
    for (std::size_t i = 0; i < text.size();) {
        if (is_hardware_address(text, i)) {
            out.append(text.substr(i, 2)).append(U":…:").append(text.substr(i + address_length - 2, 2));
            i += address_length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool in_domain(char32_t character) {
    return is_alphanumeric(character) || character == bullet || CharView{U"-._"}.contains(character);
}

bool in_local_part(char32_t character) {
    return in_domain(character) || character == U'+';
}

Chars mask_email_addresses(CharView text) {
    Chars out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'@') {
            const std::size_t local =
                std::find_if_not(out.rbegin(), out.rend(), in_local_part) - out.rbegin();
            const CharView rest = text.substr(i + 1);
            const CharView domain{rest.begin(), std::ranges::find_if_not(rest, in_domain)};
            if (local > 0 && domain.contains(U'.')) out.replace(out.size() - local, local, 3, bullet);
        }
        out += text[i];
    }
    return out;
}

std::size_t decimal_length(std::size_t number) {
    return std::to_string(number).size();
}

constexpr std::size_t base64_length(std::size_t size) {
    return (4 * size + 2) / 3;
}

/// The most bytes that a message can carry whose other text is `frame` characters long.
std::size_t room(std::size_t budget, std::size_t frame) {
    constexpr std::size_t tag = 16;
    constexpr std::size_t envelope = std::string_view{R"({"c":4294967295,"d":"","t":"x"})"}.size();
    // The bytes pass through base64 twice, and each time 3 become 4.
    std::size_t size = 9 * budget / 16;
    while (size > 0 && base64_length(frame + base64_length(size) + tag) + envelope > budget) --size;
    return size;
}

}  // namespace

std::string masked(std::string_view line) {
    // The bullets of a number within an e-mail address count as part of that address.
    return to_utf8(mask_email_addresses(mask_hardware_addresses(mask_numbers(to_chars(line)))));
}

std::vector<std::string> segments(std::string first, std::string_view body, std::size_t max_size) {
    std::vector<std::string> pages;
    pages.push_back(std::move(first));
    while (!body.empty() && pages.size() < max_pages) {
        std::size_t start = 0;
        if (body.size() > max_size) {
            start = body.size() - max_size;
            const std::size_t line_end = body.find('\n', start);
            if (line_end < body.size() - 1) start = line_end + 1;
        }
        pages.emplace_back(body.substr(start));
        body = body.substr(0, start);
    }
    return pages;
}

Piece take(std::size_t left, std::size_t budget, std::size_t id_length, std::size_t page, std::size_t piece) {
    const std::size_t frame = std::string_view{R"({"d":"","i":,"id":"","pg":,"t":"lg_part"})"}.size() +
                              id_length + decimal_length(page) + decimal_length(piece);
    const std::size_t count_field = std::string_view{R"("cnt":,)"}.size() + decimal_length(piece + 1);
    if (left <= room(budget, frame + count_field)) return {.size = left, .last = true};
    // Only a last piece tells the count, so a byte stays back for it.
    return {.size = std::min(room(budget, frame), left - 1), .last = false};
}

}  // namespace kavex::engine::logrelay
