#include "engine/phone_data/texts.hpp"

#include <algorithm>

#include "kavex_base/text.hpp"
#include "kavex_engine/ids.hpp"
#include "kavex_engine/numbers.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine {
namespace {

constexpr Duration resend_interval = 20s;
constexpr Duration send_timeout = 2min;

/// Whether an arriving text has the id or the log row of a stored one.
bool takes_place_of(const Text& arriving, const Text& stored) {
    return stored.id == arriving.id || (arriving.bridge_id && stored.bridge_id == arriving.bridge_id);
}

bool repeats(const Text& arriving, const Text& stored) {
    // The phone gives log rows out again, so where it names the row, the date must agree too.
    const bool same_time = !arriving.bridge_id || arriving.date <= 0 ||
                           apart(stored.date, arriving.date) < sms_state::same_row_window;
    // Once in the log, a text has the log's id and the log's date.
    if (stored.live_id == arriving.id) return same_time || stored.body == arriving.body;
    return same_time && takes_place_of(arriving, stored);
}

}  // namespace

void Texts::send_text(std::string_view to, std::string body, std::optional<std::int64_t> sim) {
    const std::string number = dialable(to);
    if (!is_reachable(number) || trim(body).empty()) return;

    const std::string id = "s-" + fresh_id();
    outbox_.push_back({.sim = sim, .id = id, .to = number, .body = body, .queued_at = step_.now()});
    store({.id = id,
           .peer = number,
           .name = step_.stores().name_of(number, bridge_.cc()),
           .body = std::move(body),
           .date = step_.now(),
           .status = Status::Sending,
           .sim = sim});
    flush_outbox();
}

void Texts::retry(std::string_view id) {
    const Text* found = find_first(step_.stores().texts, [&](const Text& text) {
        return text.id == id && text.status == Status::Failed;
    });
    if (!found) return;
    Text failed = *found;
    step_.stores().remove_texts({failed.id});
    texts_changed();
    send_text(failed.peer, std::move(failed.body), failed.sim);
}

void Texts::flush_outbox() {
    if (!channel_.gate_open()) return;
    // Only a phone that drops repeats may be asked twice: another would send the text twice.
    const bool may_repeat = bridge_.offers("sd");
    Ids refused;
    for (SmsOut& item : outbox_) {
        if (item.sent_at && !(may_repeat && step_.since(*item.sent_at) >= resend_interval)) continue;
        const bool first_time = !item.sent_at;
        item.sent_at = step_.now();
        Json message{{"t", "send_sms"}, {"id", item.id}, {"to", item.to}, {"body", item.body}, {"dr", 1}};
        if (item.sim) message.set("sim", *item.sim);
        if (!channel_.send(message) && first_time) refused.push_back(item.id);
    }
    // Too long for this link, the text would wait for an answer that can't come. A repeat that is too
    // long fails nothing: the phone may have the text from a link that could carry it.
    for (const std::string& id : refused) fail(id, "failed");
}

void Texts::expire_outbox() {
    Ids expired;
    for (const SmsOut& item : outbox_) {
        if (step_.since(item.queued_at) > send_timeout) expired.push_back(item.id);
    }
    for (const std::string& id : expired) fail(id, "timeout");
}

void Texts::fail(std::string_view id, std::string error) {
    // Not by `live_id`: a text that the phone's log shows has left, even if its result got lost.
    Text* waiting = find_first(step_.stores().texts, [&](const Text& text) { return text.id == id; });
    set_text_status(id, waiting, Status::Failed, std::move(error));
}

void Texts::on_sms_status(const Json& message) {
    const std::string& id = message["id"].text();
    Text* sent = find_first(step_.stores().texts, [&](const Text& text) { return text.known_as(id); });
    if (message["ok"] == true) {
        set_text_status(id, sent, Status::Sent, std::nullopt);
    } else {
        set_text_status(id, sent, Status::Failed, message["err"].as_text().value_or("failed"));
    }
}

void Texts::set_text_status(std::string_view id, Text* text, Status status,
                            std::optional<std::string> error) {
    if (text) {
        text->status = status;
        text->error = std::move(error);
    }
    std::erase_if(outbox_, [&](const SmsOut& item) { return item.id == id; });
    texts_changed();
}

void Texts::on_sms_dlv(const Json& message) {
    const std::string& id = message["id"].text();
    const auto row = message["row"].as_text();
    Text* sent = find_first(step_.stores().texts, [&](const Text& text) {
        return text.known_as(id) || (row && text.bridge_id == row);
    });
    if (!sent) return;
    sent->delivered = message["ok"] == true;
    step_.mark_dirty();
    step_.changed(View::Thread);
}

void Texts::on_sms_out(const Json& message) {
    const std::string& id = message["id"].text();
    const std::string& to = message["to"].text();
    const auto is_same = [&](const Text& text) { return text.known_as(id); };
    if (id.empty() || to.empty() || std::ranges::any_of(step_.stores().texts, is_same)) return;
    store({.id = id,
           .peer = to,
           .name = step_.stores().name_of(to, bridge_.cc()),
           .body = message["body"].text(),
           .date = message["ts"].as_int().value_or(step_.now()),
           .status = Status::Sent,
           .sim = message["sim"].as_int()});
}

void Texts::on_sms(const Json& message) {
    Text text = incoming_text(message);
    if (text.id.empty()) return;
    // Even a repeat: the phone resends until it hears from us.
    channel_.send({{"t", "ack"}, {"id", text.id}});

    const Stores& stores = step_.stores();
    if (std::ranges::any_of(stores.texts, [&](const Text& stored) { return repeats(text, stored); })) return;
    drop_replaced_by(text);
    if (stores.recent.hidden_marks.has(text, step_.now())) {
        step_.note("sms state: a text deleted a moment ago came again, not shown");
        return;
    }

    if (stores.sms_state_offered && (message["rd"] == 1 || stores.recent.read_marks.has(text, step_.now()))) {
        step_.note("sms state: a text read on another device kept without an alert");
    } else {
        announce(text);
    }
    store(std::move(text));
}

Text Texts::incoming_text(const Json& message) const {
    const Stores& stores = step_.stores();
    const std::string& from = message["from"].text();
    const bool has_row = stores.sms_state_offered && !message["row"].text().empty();
    return {
        .id = message["id"].text(),
        .peer = from,
        .name = message["name"].is_text() ? message["name"].as_text() : stores.name_of(from, bridge_.cc()),
        .body = message["body"].text(),
        .date = message["ts"].as_int().value_or(step_.now()),
        .incoming = true,
        .bridge_id = has_row ? message["row"].as_text() : std::nullopt,
        .sim = message["sim"].as_int()};
}

void Texts::drop_replaced_by(const Text& text) {
    Stores& stores = step_.stores();
    IdSet replaced;
    for (const Text& stored : stores.texts) {
        if (takes_place_of(text, stored)) replaced.insert(stored.id);
    }
    if (replaced.empty()) return;
    sms_state::settle_unread(stores.texts, stores.unread, stores.unseen, replaced, bridge_.cc());
    stores.remove_texts(replaced);
    texts_changed();
}

void Texts::announce(const Text& text) {
    Stores& stores = step_.stores();
    const std::string key = normalize(text.peer, bridge_.cc());
    stores.unread[key] = saturating_add(stores.unread[key], 1);
    if (stores.sms_state_offered) sms_state::add_names(stores.unseen, text);
    step_.emit(Out::Notify{.kind = "sms",
                           .title = text.name.value_or(text.peer),
                           .body = text.body,
                           .peer = text.peer,
                           .key = key});
}

void Texts::store(Text text) {
    step_.stores().texts.push_back(std::move(text));
    texts_changed();
}

void Texts::texts_changed() {
    step_.mark_dirty();
    step_.changed({View::Threads, View::Thread});
}

}  // namespace kavex::engine
