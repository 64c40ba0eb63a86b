/*
 * Derives the tray's menu, tooltip, icon and title from a State, which it leaves unchanged. The
 * menu and the tooltip share status_text, so they describe a call in the same words. A call comes
 * first in the menu and decides the icon, and it keeps the counts out of the tooltip.
 */
#include "tray_content.hpp"

#include <fmt/core.h>

#include "kavex_base/text.hpp"
#include "kavex_desktop/product.hpp"

namespace kavex::desktop {
namespace {

constexpr std::size_t max_tooltip_chars = 127;
// 99 is still written out; 100 becomes "99+".
constexpr std::int64_t max_title_count = 99;

/// Builds a menu of items whose id is also the key of their label.
class MenuBuilder {
public:
    explicit MenuBuilder(const Labels& labels) : labels_(labels) {}

    void label(std::string text) { entries.push_back({Entry::Type::Label, std::move(text)}); }
    void separator() { entries.push_back({Entry::Type::Separator}); }

    void item(const std::string& id, std::optional<bool> ticked = {}) {
        entries.push_back({Entry::Type::Item, labels_[id], id, ticked});
    }

    // Adds to the entry that item() has just pushed; a count of 0 or less leaves the label bare.
    void counted_item(const std::string& id, std::int64_t count) {
        item(id);
        if (count > 0) entries.back().text += fmt::format(" ({})", count);
    }

    std::vector<Entry> entries;

private:
    const Labels& labels_;
};

std::string status_text(const State& state) {
    if (state.ringing_in()) return fmt::format("{}: {}", state.labels["incoming"], state.call->name);
    return state.labels[state.call ? "in_call" : "status"];
}

void add_call_block(MenuBuilder& menu, const State& state) {
    // The status of an incoming ringing call already holds the name, so it is added only for the
    // other calls.
    const bool named = state.in_call() && !state.call->name.empty();
    menu.label(named ? fmt::format("{}: {}", status_text(state), state.call->name) : status_text(state));
    if (state.ringing_in()) {
        menu.item("answer");
        menu.item("decline");
    } else if (state.call) {
        menu.item("end");
        menu.item("mute", state.call->muted);
    }
}

// An incoming call shows no time while it rings or connects, even if it has an answer time.
bool shows_time(const CallInfo& call) {
    return call.since && (call.outgoing || (call.state != "ringing" && call.state != "connecting"));
}

// 65 seconds give "01:05", and 3661 seconds give "1:01:01".
std::string clock_text(Duration length) {
    const std::chrono::hh_mm_ss time{length};
    const std::string tail = fmt::format("{:02}:{:02}", time.minutes().count(), time.seconds().count());
    return length < 1h ? tail : fmt::format("{}:{}", time.hours().count(), tail);
}

}  // namespace

std::vector<Entry> menu_for(const State& state) {
    MenuBuilder menu{state.labels};
    add_call_block(menu, state);
    menu.separator();
    menu.item("open");
    menu.counted_item("calls", state.missed);
    menu.item("keypad");
    menu.counted_item("messages", state.unread);
    menu.separator();
    menu.item("dnd", state.dnd);
    // Left out where there is no start at login; otherwise the value is the tick.
    if (state.autostart) menu.item("autostart", state.autostart);
    menu.item("menu_bar_only", state.menu_bar_only);
    menu.item("settings");
    menu.separator();
    menu.item("quit");
    return menu.entries;
}

std::string tooltip_for(const State& state) {
    std::string text = product_name;
    // A status label that equals the product's name is not said twice.
    if (const std::string status = status_text(state); status != product_name) text += " — " + status;
    if (!state.call && state.unread > 0) text += " · " + state.labels.with_n("new_msgs", state.unread);
    if (!state.call && state.missed > 0) text += " · " + state.labels.with_n("missed_n", state.missed);
    return std::string{first_chars(text, max_tooltip_chars)};
}

// The order is the priority: a call hides a lost link, and a lost link hides what is pending.
TrayIcon icon_for(const State& state) {
    if (state.call) return TrayIcon::Call;
    if (!state.linked) return TrayIcon::Disconnected;
    return state.pending() > 0 ? TrayIcon::Alert : TrayIcon::Connected;
}

std::optional<MenuTitle> title_for(const State& state, Timestamp now) {
    // A call without a time to show falls through to the count.
    if (state.call && shows_time(*state.call)) return MenuTitle{clock_text(elapsed(*state.call->since, now))};
    const std::int64_t count = state.pending();
    if (count == 0) return std::nullopt;
    return MenuTitle{.text = count > max_title_count ? "99+" : std::to_string(count), .is_count = true};
}

}  // namespace kavex::desktop
