// The lists: what the user wants to see, the pages that come, and the phone's permission to see them.

#include "engine/files/browse.hpp"

#include <set>
#include <utility>

#include "kavex_base/text.hpp"

#include "engine/files/files.hpp"

namespace kavex::engine {
namespace {

using Want = PhoneList::Want;

constexpr std::size_t max_picks = 500;

// The phone shows its prompt for access only while it hears that the user is still waiting.
constexpr Duration access_reminder = 6s;
constexpr Duration access_patience = 5min;

}  // namespace

PhoneList* Browse::list_of(std::string_view kind) {
    auto* const list = std::ranges::find(lists_, kind, &PhoneList::kind);
    return list != lists_.end() ? list : nullptr;
}

PhoneList* Browse::list_awaiting(std::uint32_t seq) {
    auto* const list = std::ranges::find(lists_, std::optional{seq}, &PhoneList::request);
    return list != lists_.end() ? list : nullptr;
}

void Browse::show(std::string_view kind) {
    PhoneList* const list = list_of(kind);
    if (!list) return;
    if (!shown_) {
        for (PhoneList& each : lists_) each.need_said = each.loaded = false;
    }
    shown_ = list;
    if (!list->loaded) want_fresh(*list);
    step_.changed(View::Browse);
}

void Browse::more(std::string_view kind) {
    PhoneList* const list = list_of(kind);
    if (!list || !list->more() || list->wanted != Want::Nothing || list->closed) return;
    list->want(Want::NextPage);
    step_.changed(View::Browse);
}

void Browse::again(std::string_view kind) {
    PhoneList* const list = list_of(kind);
    if (!list) return;
    list->need_said = false;
    want_fresh(*list);
}

void Browse::hide() {
    shown_ = nullptr;
    left_at_ = step_.now();
    session_.woken = false;
    for (PhoneList& list : lists_) {
        if (!list.request) list.wanted = Want::Nothing;
    }
    step_.changed(View::Browse);
}

void Browse::get(const Json& ids) {
    std::vector<FtPick> picks;
    std::set<std::string> seen;
    std::size_t texts = 0;
    for (const Json& id : ids.items()) {
        if (!id.is_text() || ++texts > max_picks || !seen.insert(id.text()).second) continue;
        for (const PhoneList& list : lists_) {
            const FtEntry* const entry = list.find(id.text());
            if (!entry) continue;
            picks.push_back({entry->id, entry->name, entry->size});
            break;
        }
    }
    if (!picks.empty()) files_.take(std::move(picks));
}

void Browse::want_fresh(PhoneList& list) {
    list.want(Want::Fresh);
    list.closed = access_.word_for(list) == "no";
    if (list.closed) ask_for_access(list);
    step_.changed(View::Browse);
}

void Browse::on(const FtIn::BrowseItems& page) {
    PhoneList* const list = list_awaiting(page.seq);
    if (!list) return;
    go_on();
    list->take_page(page);
    step_.note("browse: {} {} listed{}{}", list->kind(), list->size(), list->more() ? ", more there" : "",
               page.partial ? ", selected ones only" : "");
}

void Browse::on(const FtIn::BrowseFailed& failed) {
    PhoneList* const list = list_awaiting(failed.seq);
    if (!list) return;
    step_.note("browse: {} not listed ({})", list->kind(), failed.why);
    if (failed.why == "bad" || failed.why == "missing") {
        list->fail(failed.why);
    } else if (failed.why == "perm") {
        on_denied(*list);
    } else if (failed.why == "paused") {
        session_.paused = true;
        back_off();
    } else {
        on_session_broken();
    }
    step_.changed(View::Browse);
}

std::optional<std::string> Browse::Access::word_for(const PhoneList& list) const {
    const auto word = words.find(list.kind());
    if (word == words.end()) return std::nullopt;
    return word->second;
}

void Browse::on_denied(PhoneList& list) {
    list.start_over();
    // A phone that reports no access words would never tell us that it now allows the kind.
    if (access_.words.empty()) return list.fail("perm");
    list.closed = true;
    access_.words[std::string{list.kind()}] = "no";
    ask_for_access(list);
}

void Browse::ask_for_access(PhoneList& list) {
    access_.need_since = step_.now();
    if (std::exchange(list.need_said, true)) return;
    access_.kept_at = step_.now();
    step_.note("browse: {} not allowed on the phone, said so and waiting", list.kind());
    line_.send({{"t", "ft_q"}, {"need", list.kind()}});
}

void Browse::keep_asking_for_access() {
    if (!shown_ || !shown_->closed || !line_.ready()) return;
    if (step_.since(access_.need_since) >= access_patience || step_.since(access_.kept_at) < access_reminder)
        return;
    access_.kept_at = step_.now();
    line_.send({{"t", "ft_q"}});
}

void Browse::on_net(const Json& message) {
    if (message["w"].is_text()) on_wifi_word(message["w"].text());
    if (message["acc"].is_object()) on_access_words(message["acc"]);
}

void Browse::on_wifi_word(const std::string& word) {
    const bool came_back = std::exchange(access_.wifi, word) == "none" && word != "none";
    if (!came_back || !shown_) return;
    session_.retry_after = 0;
    if (shown_->loaded) {
        session_.woken = !open();
    } else if (shown_->wanted == Want::Nothing) {
        want_fresh(*shown_);
    }
}

void Browse::on_access_words(const Json& words) {
    for (PhoneList& list : lists_) {
        const auto word = words[list.kind()].as_text();
        if (!word || word == "no") continue;
        if (list.closed) {
            step_.note("browse: {} allowed on the phone, going on", list.kind());
            list.closed = false;
            list.request.reset();
            step_.changed(View::Browse);
        } else if (&list == shown_ && access_.word_for(list).value_or(*word) != word) {
            list.want(Want::Fresh);  // as from "selected ones" to "all"
            step_.changed(View::Browse);
        }
    }
    access_.words.clear();
    for (const auto& [kind, word] : words.members()) {
        if (word.is_text()) access_.words[kind] = word.text();
    }
}

void Browse::forget() {
    lists_ = empty_lists();
    shown_ = nullptr;
    left_at_ = 0;
    session_ = {};
    access_ = {};
    step_.emit(FtCmd::BrowseStop{.clear_cache = true});
    step_.changed(View::Browse);
}

Json Browse::view() const {
    Json lists;
    for (const PhoneList& list : lists_) lists.set(list.kind(), list.view());
    return {{"ready", line_.ready()},
            {"up", open()},
            {"call", session_.paused || (session_.resume_at && wanted())},
            {"lists", std::move(lists)}};
}

Json Browse::items(std::string_view range) const {
    const std::size_t colon = range.find(':');
    const auto* const list = std::ranges::find(lists_, range.substr(0, colon), &PhoneList::kind);
    if (list == lists_.end()) return nullptr;
    const std::string_view from = colon != std::string_view::npos ? range.substr(colon + 1) : "";
    return list->items_from(parse_number<std::uint64_t>(from).value_or(0));
}

}  // namespace kavex::engine
