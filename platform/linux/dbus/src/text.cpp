/*
 * Rewrites text byte by byte from a short table of replacements. `plain_text` repairs the encoding
 * first, and the other two build on its result.
 */
#include "kavex_dbus/text.hpp"

#include <algorithm>
#include <initializer_list>

#include "kavex_base/text.hpp"

namespace kavex::dbus {
namespace {

struct Replacement {
    char from;
    std::string_view to;
};

// The single pass doesn't look again at what it inserted, so the ampersand that a replaced angle
// bracket brings along is not escaped a second time.
std::string replace(std::string_view text, std::initializer_list<Replacement> replacements) {
    std::string result;
    for (const char& byte : text) {
        const auto* found = std::ranges::find(replacements, byte, &Replacement::from);
        result += found == replacements.end() ? std::string_view{&byte, 1} : found->to;
    }
    return result;
}

}  // namespace

std::string plain_text(std::string_view text) {
    return replace(repair_utf8(text), {{'\0', "\uFFFD"}});
}

std::string markup_text(std::string_view text) {
    return replace(plain_text(text), {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}});
}

std::string menu_text(std::string_view text) {
    return replace(plain_text(text), {{'_', "__"}});
}

}  // namespace kavex::dbus
