/*
 * Looks up the words shown to the user, first among the texts given at construction and then in a
 * built-in English table. The number and toast variants both go through the same lookup, so they
 * fall back in the same way, key by key.
 */
#include "labels.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kavex::desktop {
namespace {

struct English {
    std::string_view key;
    std::string_view text;
};

// A key that is missing here as well comes out as an empty string, so a new label needs its entry
// in this table.
constexpr auto english = std::to_array<English>({
    {"status", "Kavex"},
    {"open", "Kavex"},
    {"quit", "Quit Kavex"},
    {"incoming", "Incoming"},
    {"in_call", "In a call"},
    {"answer", "Answer"},
    {"decline", "Decline"},
    {"end", "End"},
    {"mute", "Mute"},
    {"calls", "Calls"},
    {"keypad", "Keypad"},
    {"messages", "Messages"},
    {"settings", "Settings"},
    {"dnd", "Mute text and missed-call alerts"},
    {"autostart", "Open at login"},
    {"menu_bar_only", "Menu bar only"},
    {"new_msgs", "%1$s new texts"},
    {"missed_n", "%1$s missed calls"},
    {"missed", "Missed Call"},
    {"reply", "Reply"},
    {"reply_hint", "Write a reply…"},
    {"call_back", "Call Back"},
    {"mark_read", "Mark as read"},
    {"update", "Kavex %s is out."},
    {"update_btn", "Open the download page"},
});

}  // namespace

Labels::Labels(Json texts) : texts_(std::move(texts)) {}

std::string Labels::operator[](std::string_view key) const {
    if (const std::string& text = texts_[key].text(); !text.empty()) return text;
    const auto* found = std::ranges::find(english, key, &English::key);
    return found == english.end() ? "" : std::string{found->text};
}

// With the English texts, "missed_n" and 3 give "3 missed calls". A text without the placeholder
// comes back unchanged, and so does the plain "%s" of "update", which this does not fill in.
std::string Labels::with_n(std::string_view key, std::int64_t number) const {
    constexpr std::string_view placeholder = "%1$s";
    std::string text = (*this)[key];
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), std::to_string(number));
    }
    return text;
}

toast::Labels Labels::toast_labels() const {
    const Labels& label = *this;
    // Filled by position: all eight are strings, so a swapped pair would still compile and put the
    // wrong word on a button.
    return {label["incoming"], label["missed"],     label["answer"],    label["decline"],
            label["reply"],    label["reply_hint"], label["call_back"], label["mark_read"]};
}

}  // namespace kavex::desktop
