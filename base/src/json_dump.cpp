#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include <fmt/core.h>

#include "kavex_base/json.hpp"
#include "kavex_base/overloaded.hpp"
#include "kavex_base/text.hpp"

namespace kavex {
namespace {

bool stands_as_it_is(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

void dump_char(std::string& out, char32_t character) {
    switch (character) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (character >= 0x20) return push_char(out, character);
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(character));
    }
}

void dump_number(std::string& out, auto number) {
    std::array<char, 32> digits{};
    out.append(digits.begin(), std::to_chars(digits.begin(), digits.end(), number).ptr);
}

void dump_real(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    const std::size_t start = out.size();
    dump_number(out, number);
    // Without this it would read back as an integer.
    if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void dump_list(std::string& out, char open, const auto& list, auto dump_item, char close) {
    out += open;
    for (const auto& item : list) {
        if (&item != list.data()) out += ',';
        dump_item(item);
    }
    out += close;
}

}  // namespace

void dump_text(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && stands_as_it_is(text[plain])) ++plain;
        out += text.substr(0, plain);
        text.remove_prefix(plain);
        if (!text.empty()) dump_char(out, pop_char(text));
    }
    out += '"';
}

void Json::dump_to(std::string& out) const {
    const auto dump_item = [&](const Json& item) { item.dump_to(out); };
    const auto dump_member = [&](const Member& member) {
        dump_text(out, member.key);
        out += ':';
        member.value.dump_to(out);
    };
    match(
        value_, [&](std::nullptr_t) { out += "null"; }, [&](bool flag) { out += flag ? "true" : "false"; },
        [&](JsonInteger auto number) { dump_number(out, number); },
        [&](double number) { dump_real(out, number); },
        [&](const std::string& text) { dump_text(out, text); },
        [&](const Array& items) { dump_list(out, '[', items, dump_item, ']'); },
        [&](const Object& members) { dump_list(out, '{', members, dump_member, '}'); });
}

std::string Json::dump() const {
    std::string text;
    dump_to(text);
    return text;
}

std::ostream& operator<<(std::ostream& stream, const Json& value) {
    return stream << value.dump();
}

}  // namespace kavex
