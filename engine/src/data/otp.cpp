#include "data/otp.hpp"

#include <algorithm>
#include <array>

#include "kavex_base/text.hpp"
#include "kavex_engine/numbers.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t min_digits = 4;
constexpr std::size_t max_digits = 8;
constexpr std::string_view digits = "0123456789";

/// They count inside longer words too, so "kod" stands for "kode" and "رمز" for "رمز التحقق".
constexpr auto keywords = std::to_array<std::string_view>({
    "کد",         // Persian: code
    "رمز",        // Persian and Arabic: password
    "پویا",       // Persian: one-time
    "تصدیق",      // Persian and Urdu: verification
    "كود",        // Arabic: code
    "kod",        // Turkish and Indonesian: code
    "doğrulama",  // Turkish: verification
    "şifre",      // Turkish: password
    "验证码",     // Chinese: verification code
    "校验码",     // Chinese: check code
    "sandi",      // Indonesian: password
    "code",
    "otp",
    "pass",
    "pin",
});

std::string searchable(std::string_view body) {
    std::string text;
    while (!body.empty()) push_char(text, ascii_digit(pop_char(body)));
    return to_lower(text);
}

std::optional<std::string> first_code(std::string_view text) {
    for (std::size_t start = text.find_first_of(digits); start < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of(digits, start), text.size());
        const std::string_view run = text.substr(start, end - start);
        if (run.size() >= min_digits && run.size() <= max_digits) return std::string{run};
        start = text.find_first_of(digits, end);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> find_otp(std::string_view body) {
    const std::string text = searchable(body);
    std::size_t keyword_at = std::string::npos;
    for (const std::string_view keyword : keywords) keyword_at = std::min(keyword_at, text.find(keyword));
    if (keyword_at == std::string::npos) return std::nullopt;

    if (auto code = first_code(std::string_view{text}.substr(keyword_at))) return code;
    return first_code(text);
}

}  // namespace kavex::engine
