#include "engine/files/phone_list.hpp"

#include <utility>

namespace kavex::engine {
namespace {

constexpr std::uint32_t page_size = 90;
constexpr std::uint32_t wide_page_size = 200;
constexpr std::uint64_t overlap_ms = 1000;  // the phone keeps dates in whole seconds

}  // namespace

const FtEntry* PhoneList::find(const std::string& id) const {
    const auto found = index_.find(id);
    return found != index_.end() ? &entries_[found->second] : nullptr;
}

void PhoneList::want(Want what) {
    wanted = what;
    reach_ = Reach::Overlapping;
    request.reset();
    err.reset();
    retried = false;
}

void PhoneList::fail(std::string why) {
    wanted = Want::Nothing;
    request.reset();
    err = std::move(why);
}

void PhoneList::clear() {
    entries_.clear();
    index_.clear();
    more_ = false;
    ++gen_;
}

void PhoneList::start_over() {
    clear();
    wanted = Want::Fresh;
    request.reset();
}

FtCmd::BrowseList PhoneList::ask(std::uint32_t seq) {
    request = seq;
    FtCmd::BrowseList list{.kind = std::string{kind_}, .seq = seq, .limit = page_size};
    if (wanted == Want::Fresh) return list;

    if (!entries_.empty())
        list.before = entries_.back().added != 0 ? entries_.back().added : entries_.back().ts;
    if (reach_ != Reach::Beyond) list.before = saturating_add(list.before, overlap_ms);
    if (reach_ != Reach::Overlapping) list.limit = wide_page_size;
    return list;
}

void PhoneList::take_page(const FtIn::BrowseItems& page) {
    const Want asked_for = wanted;
    const Reach reached = reach_;
    want(Want::Nothing);
    if (asked_for == Want::Fresh) {
        clear();
        partial_ = page.partial;
        loaded = true;
    }

    const std::size_t known = entries_.size();
    for (const FtEntry& entry : page.entries) {
        if (index_.try_emplace(entry.id, entries_.size()).second) entries_.push_back(entry);
    }
    more_ = page.more;
    if (asked_for != Want::NextPage || !more_ || entries_.size() > known) return;

    if (reached == Reach::Beyond) {
        more_ = false;
    } else {
        wanted = Want::NextPage;
        reach_ = reached == Reach::Overlapping ? Reach::Wide : Reach::Beyond;
    }
}

Json PhoneList::view() const {
    return {{"n", entries_.size()}, {"more", more_}, {"partial", partial_}, {"loading", loading()},
            {"closed", closed},     {"err", err},    {"gen", gen_},         {"loaded", loaded}};
}

Json PhoneList::items_from(std::uint64_t from) const {
    Json items = Json::array();
    for (const FtEntry& entry : std::span{entries_}.subspan(std::min(from, entries_.size()))) {
        items.push(
            {{"id", entry.id}, {"n", entry.name}, {"s", entry.size}, {"ts", entry.ts}, {"d", entry.dur}});
    }
    return {{"gen", gen_}, {"from", from}, {"items", std::move(items)}};
}

}  // namespace kavex::engine
