#include "engine/phone_data/text_sync.hpp"

#include <algorithm>

#include "kavex_engine/ids.hpp"
#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine {
namespace {

constexpr Duration flush_interval = 1s;
/// A call has the link to itself, and keeps it this long for its last messages.
constexpr Duration hold_after_call = 1500ms;

/// The phone's answer code, fit for a note.
std::string plain_code(std::string code) {
    constexpr std::size_t max_length = 24;
    std::erase_if(code,
                  [](char character) { return character != '_' && (character < 'a' || character > 'z'); });
    return code.substr(0, max_length);
}

}  // namespace

void TextSync::read_thread(std::string_view peer) {
    Stores& stores = step_.stores();
    const std::string key = normalize(peer, bridge_.cc());
    if (!stores.unread.contains(key)) return;

    const NewestUnread before = newest_unread();
    if (sharing()) {
        const auto read =
            sms_state::unread_texts(stores.texts, stores.unread, stores.unseen, key, bridge_.cc());
        for (const Text* text : read) stores.state_out.add_reads(sms_state::names(*text));
    }
    stores.unread.erase(key);
    texts_moved(before);
    step_.save_now();
    flush_sms_state();
}

void TextSync::delete_text(std::string_view id, DeleteOn reach) {
    const Text* found = find_first(step_.stores().texts, [&](const Text& text) {
        return text.known_as(id) && text.status != Status::Sending;
    });
    if (!found) {
        step_.note("sms state: the text to delete is not here any more, or is still going out");
        return;
    }
    const std::vector texts{*found};
    step_.stores().hidden.delete_text(*found);
    delete_here(texts, reach == DeleteOn::ThisComputer ? Hides{} : sms_state::singles(texts),
                reach == DeleteOn::PhoneToo ? sms_delete::single(*found) : Targets{});
}

void TextSync::delete_thread(std::string_view peer, DeleteOn reach) {
    const std::string key = normalize(peer, bridge_.cc());
    std::vector<Text> texts;
    std::ranges::copy_if(step_.stores().texts, std::back_inserter(texts), [&](const Text& text) {
        return text.status != Status::Sending && normalize(text.peer, bridge_.cc()) == key;
    });
    if (texts.empty()) return;
    step_.stores().hidden.delete_thread(texts, peer, bridge_.cc());
    delete_here(texts, reach == DeleteOn::ThisComputer ? Hides{} : sms_state::thread(texts, step_.now()),
                reach == DeleteOn::PhoneToo ? sms_delete::thread(texts, peer) : Targets{});
}

void TextSync::delete_here(std::span<const Text> texts, Hides hides, Targets targets) {
    Stores& stores = step_.stores();
    const NewestUnread before = newest_unread();
    IdSet ids;
    for (const Text& text : texts) ids.insert(text.id);
    sms_state::settle_unread(stores.texts, stores.unread, stores.unseen, ids, bridge_.cc());
    stores.remove_texts(ids);
    stores.recent.hidden(sms_state::names_of(texts), step_.now());

    const char* const untold = sharing() ? "" : ", on this computer only";
    step_.note("sms state: {} text(s) deleted here{}", ids.size(),
               targets.empty() ? untold : ", and asked of the SIM phone");
    stores.del_out.add(std::move(targets), step_.now(), fresh_id);
    if (const auto dropped = sharing() ? stores.state_out.add_hides(std::move(hides), step_.now()) : 0) {
        step_.note("sms state: {} older deletion(s) waited too long or were too many, not passed on",
                   dropped);
    }

    texts_moved(before);
    step_.save_now();
    flush_sms_state();
}

void TextSync::on_sms_seen(const Json& message) {
    if (!sharing()) return;
    Stores& stores = step_.stores();
    const NewestUnread before = newest_unread();
    const Ids ids = sms_state::ids_from(message["ids"]);
    stores.recent.read(ids, step_.now());
    const std::size_t count = sms_state::apply_read(stores.texts, stores.unread, stores.unseen,
                                                    {ids.begin(), ids.end()}, bridge_.cc());
    step_.note("sms state: read on another device, {} text(s) read here now", count);
    texts_moved(before);
    confirm(message);
}

void TextSync::on_sms_hide(const Json& message) {
    if (!sharing()) return;
    Stores& stores = step_.stores();
    const NewestUnread before = newest_unread();
    const Hides items = sms_state::gone_from(message);
    stores.recent.hidden(sms_state::names_in(items), step_.now());
    const auto applied =
        sms_state::apply_hide(stores.texts, stores.unread, stores.unseen, items, bridge_.cc());
    stores.hidden.add_remote(applied, items, bridge_.cc());
    stores.remove_texts(applied.gone_ids);
    step_.note("sms state: deleted on another device, {} text(s) gone here", applied.gone_ids.size());
    texts_moved(before);
    confirm(message);
}

void TextSync::confirm(const Json& message) {
    const auto sq = message["sq"].as_int().value_or(0);
    if (sq <= 0) return;
    // First, since the phone forgets the news once it has our answer.
    step_.save_now();
    channel_.send({{"t", "sms_st_ok"}, {"sq", sq}});
}

void TextSync::on_sms_st_ok(const Json& message) {
    if (!step_.stores().state_out.on_answer(message["op"].text())) return;
    step_.mark_dirty();
    flush_sms_state();
}

void TextSync::on_sms_del_done(const Json& message) {
    const std::string& why = message["why"].text();
    const auto outcome = step_.stores().del_out.on_done(message["op"].text(), why, step_.now());
    if (outcome == sms_delete::Outcome::NoSuchOp) return;

    step_.note("sms del: the SIM phone deleted {}, {} left ({})", message["gone"].as_int().value_or(0),
               message["left"].as_int().value_or(0), plain_code(why));
    if (outcome == sms_delete::Outcome::Refused) {
        step_.stores().sms_del_refused = true;
        step_.changed(View::Link);
    }
    step_.mark_dirty();
    flush_sms_state();
}

TextSync::NewestUnread TextSync::newest_unread() const {
    const Stores& stores = step_.stores();
    NewestUnread newest;
    for (const auto& [key, texts] :
         sms_state::unread_by_conversation(stores.texts, stores.unread, stores.unseen, bridge_.cc())) {
        newest[key] = sms_state::newest_of(texts).id;
    }
    return newest;
}

void TextSync::texts_moved(const NewestUnread& before) {
    Stores& stores = step_.stores();
    sms_state::prune_unseen(stores.texts, stores.unread, stores.unseen, bridge_.cc());
    NewestUnread now = newest_unread();
    Out::TextsSeen seen;
    for (const auto& [key, id] : before) {
        if (now[key] != id) seen.keys.push_back(key);
    }
    if (!seen.keys.empty()) step_.emit(std::move(seen));
    step_.mark_dirty();
    step_.changed({View::Threads, View::Thread});
}

void TextSync::on_device() {
    follow_deleting();
    follow_sharing();
    if (sharing()) flush_sms_state();
}

void TextSync::follow_deleting() {
    const bool offered = bridge_.offers("sdel");
    if (std::exchange(step_.stores().sms_del_offered, offered) == offered) return;
    step_.note("sms del: the SIM phone {}", offered ? "deletes texts too" : "does not delete texts");
    step_.mark_dirty();
}

void TextSync::follow_sharing() {
    Stores& stores = step_.stores();
    const bool offered = bridge_.offers("sh");
    if (std::exchange(stores.sms_state_offered, offered) == offered) return;
    step_.mark_dirty();
    if (offered) return;
    step_.note("sms state: off, {} deletion(s) not passed on", stores.state_out.hides.size());
    stores.state_out.clear();
    stores.recent.clear();
    stores.unseen.clear();
}

void TextSync::on_gate_opened() {
    step_.stores().state_out.in_flight.clear();
    step_.stores().del_out.forget_sent();
    flush_sms_state();
}

void TextSync::on_call_ended() {
    held_until_ = step_.in(hold_after_call);
}

void TextSync::flush_when_due() {
    if (step_.reached(next_flush_at_)) flush_sms_state();
}

void TextSync::flush_sms_state() {
    next_flush_at_ = step_.in(flush_interval);
    if (!channel_.gate_open() || calls_.live() || !step_.reached(held_until_)) return;

    Stores& stores = step_.stores();
    if (stores.sms_del_offered) {
        for (const Json& message : stores.del_out.flush(step_.now())) channel_.send(message);
    }
    if (!sharing() || (stores.state_out.hides.empty() && stores.state_out.reads.empty())) return;
    const auto messages = stores.state_out.flush(step_.now(), fresh_id);
    if (messages.empty()) return;
    step_.note("sms state: {} message(s) about texts read or deleted here sent to the SIM phone",
               messages.size());
    for (const sms_state::Msg& message : messages) channel_.send(message.json());
}

}  // namespace kavex::engine
