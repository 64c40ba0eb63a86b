/*
 * Finds the phone that shows a typed code and hands its offer to `Pairing`. `pair_code` opens a
 * search, `find_phones` sets the local network looking, and each phone that connects is sent pc1,
 * answers pc2, gets our proof as pc3 and returns the sealed offer as pc4. A refusal, a silence, a
 * wrong answer or a lost link leads to `code_next`, which drops the connection and looks on, or
 * gives up. `check_deadlines` must run regularly, as silence and the end of the search are noticed
 * only there. All of it lives in `search_`, which most handlers use without checking.
 */
#include "engine/pairing/typed_code.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "kavex_base/base64.hpp"

namespace kavex::engine {
namespace {

using core::pair_code::Typed;

constexpr auto search_time = 25s;
constexpr auto time_for_a_phone = 10s;  // even one that is found late
constexpr auto max_search_time = 35s;
constexpr auto share_wait = 4s;
constexpr auto offer_wait = 6s;
constexpr unsigned max_wrong_answers = 2;

// Text that doesn't decode becomes empty bytes, which leaves the verdict to `proof` or `open`.
Bytes bytes_at(const Json& message, std::string_view key) {
    return unb64(message[key].text()).value_or(Bytes{});
}

/// The place where the phone has just answered beats those that it lists.
void prefer(core::Offer& offer, const core::Place& place) {
    // Erased first so that the host isn't listed twice: A, B, C with an answer from B becomes B,
    // A, C. The one port then holds for all of them.
    std::erase(offer.ips, place.host);
    offer.ips.insert(offer.ips.begin(), place.host);
    offer.port = place.port;
}

}  // namespace

Json TypedCode::check(std::string_view text) {
    // Indexed by the value of `kind`, so the order must follow that enum.
    static constexpr std::array<std::string_view, 6> states{"empty", "short", "long", "char", "typo", "ok"};
    return {{"state", states[std::to_underlying(core::pair_code::read(text).kind)]}};
}

void TypedCode::pair_code(std::string_view text) {
    // A held offer doesn't stop a new code, because `offer()` is null for it; `start_afresh` then
    // drops it.
    if (search_ || pairing_.offer()) return;
    Typed typed = core::pair_code::read(text);
    // Checked before `start_afresh`, so a text that can't be a code leaves an earlier attempt and
    // its error as they were.
    if (typed.kind != Typed::Code) {
        step_.note("pairing: a typed code that can't be one");
        return;
    }

    step_.note("pairing: a code was typed");
    pairing_.start_afresh();
    lan_.drop_diagnosis();
    search_ = Search{.attempt = core::CodeTry{std::move(typed.code)},
                     .typed_at = step_.now(),
                     .give_up_at = step_.in(search_time)};

    if (channel_.link_up()) {
        // The local-network link drops its connection by itself when it is set looking.
        if (!channel_.over_lan()) link_.disconnect_link();
        link_.on_disconnected("a code was typed");
    } else {
        hub_.want_scan();
    }
    step_.changed(View::Link);
}

void TypedCode::stop() {
    if (!search_) return;
    search_.reset();
    step_.emit(LanCmd::Stop{});
    channel_.go_down();
}

void TypedCode::find_phones() {
    // Repeated calls do nothing until a phone connects or `code_next` clears the flag, so a search
    // under way isn't started again.
    if (std::exchange(search_->asked_lan, true)) return;
    step_.emit(BleCmd::Stop{});
    step_.emit(LanCmd::PairCode{.skip = search_->attempt.skip(),
                                .behind = search_->attempt.behind(),
                                .last = step_.saved().lan_last});
}

void TypedCode::on_link_up() {
    search_->asked_lan = false;
    search_->reached = true;
    const auto share = search_->attempt.ask({lan_.connection().host, lan_.connection().port});
    if (!share) {
        code_next();
        return;
    }

    search_->answer_due = step_.in(share_wait);
    // A phone found late gets its ten seconds, within 35 s of typing. Reached at 22 s, the end
    // moves from 25 to 32; at 30 s, to 35 and not 40; at 5 s it stays at 25.
    const Timestamp extended =
        std::min(step_.in(time_for_a_phone), after(search_->typed_at, max_search_time));
    search_->give_up_at = std::max(search_->give_up_at, extended);
    step_.note("pair code: asking a phone");
    channel_.send_plain({{"t", "pc1"}, {"e", b64(*share)}});
}

void TypedCode::on_link_lost() {
    // `code_next` takes the channel down itself, so a loss reported after that ends here and
    // doesn't count as another failed try.
    if (!channel_.link_up()) return;
    step_.note("pair code: the link went, trying again");
    code_next();
}

void TypedCode::on_message(const Json& message) {
    const std::string& type = message["t"].text();
    if (type != "pc2" && type != "pc4" && type != "pc_err") {
        step_.note("link: an answer to something else while a typed code is being asked, ignored");
    } else if (!search_->attempt.current()) {
        step_.note("pair code: a late answer, ignored");
    } else if (type == "pc2") {
        on_share(message);
    } else if (type == "pc4") {
        on_sealed_offer(message);
    } else {
        on_refusal(message);
    }
}

void TypedCode::on_share(const Json& message) {
    const auto proof = search_->attempt.proof(bytes_at(message, "e"));
    if (!proof) {
        step_.note("pair code: refused (math): an answer that isn't one");
        code_leave();
        return;
    }
    search_->answer_due = step_.in(offer_wait);
    step_.note("pair code: the phone answered, proof {} sent", search_->attempt.tally().proofs);
    channel_.send_plain({{"t", "pc3"}, {"mac", b64(*proof)}});
}

void TypedCode::on_sealed_offer(const Json& message) {
    auto offer = search_->attempt.open(bytes_at(message, "d")).and_then(core::parse_qr);
    if (!offer) {
        step_.note("pair code: refused (math): not from a phone with this code");
        code_leave();
        return;
    }
    if (const auto place = lan_.place()) prefer(*offer, *place);

    // At least ten seconds to pair: right at 20 s with the end at 25 gives 30, right at 8 s keeps
    // 25.
    const Timestamp deadline = std::max(step_.in(time_for_a_phone), search_->give_up_at);
    step_.note("pair code: right, {} s after it was typed", step_.since(search_->typed_at) / 1s);
    search_.reset();  // but not its connection, which the pairing goes on to use
    pairing_.pair_here(std::move(*offer), deadline);
}

void TypedCode::on_refusal(const Json& message) {
    const std::string& error = message["err"].text();
    const std::optional<core::Place> last = step_.saved().lan_last;
    // Without the test of `last`, two unknown places would compare equal and the refusal would be
    // put down to the paired phone.
    search_->attempt.refused(error, last && lan_.place() == last);
    search_->fail_due = search_->attempt.fail_at(step_.now());

    // The phone's own words reach the log only if they are among these three.
    const bool known = error == "locked" || error == "closed" || error == "wrong";
    step_.note("pair code: the phone said {}, looking for another", known ? error : "something else");
    code_next();
}

void TypedCode::check_deadlines() {
    if (!search_) return;
    // The last chance waits for a phone that is being asked right now; `give_up_at` doesn't.
    const bool last_chance_over = !search_->answer_due && step_.reached(search_->fail_due);
    if (step_.now() > search_->give_up_at || last_chance_over) {
        code_failed();
    } else if (step_.reached(search_->answer_due)) {
        on_silence();
    }
}

void TypedCode::on_silence() {
    core::CodeTry& attempt = search_->attempt;
    // Silence after our proof isn't counted as silence to the code: the phone had already answered
    // once.
    if (attempt.proved()) {
        step_.note("pair code: no answer to the proof, trying again");
    } else {
        attempt.silent();
        const auto& tally = attempt.tally();
        // With a wrong answer, a lock or a refusal on the tally, silence leaves `fail_due` alone.
        if (tally.silent_twice && tally.wrong == 0 && !tally.locked && !tally.refused) {
            search_->fail_due = attempt.fail_at(step_.now());
        }
        step_.note("pair code: no answer (old app?), others first");
    }
    code_next();
}

void TypedCode::code_leave() {
    search_->attempt.leave();
    code_next();
}

void TypedCode::code_next() {
    search_->attempt.link_over();
    search_->answer_due.reset();
    search_->asked_lan = false;

    const auto& tally = search_->attempt.tally();
    // Tested before looking on, so a second wrong answer ends the search even with time left.
    if (tally.wrong >= max_wrong_answers || tally.proofs >= core::CodeTry::max_proofs) {
        code_failed();
        return;
    }
    channel_.go_down();
    hub_.want_scan();
    step_.changed(View::Link);
}

void TypedCode::code_failed() {
    // Read before `stop`, which resets the search that `failure` looks at.
    const std::string_view reason = failure();
    stop();
    step_.note("pairing failed: {} (a typed code)", reason);
    pairing_.fail(reason);
    hub_.want_scan();
}

/// The most telling of what the search has met.
std::string_view TypedCode::failure() const {
    // The order is the ranking: one wrong answer and one locked phone give "wrong code".
    const auto& tally = search_->attempt.tally();
    if (tally.wrong > 0) return "wrong code";
    if (tally.locked) return "code locked";
    if (tally.refused) return "code closed";
    if (tally.silent_any) return "no answer to the code";
    // Only now, since the phone that we are paired with may not be the one that the user means.
    if (tally.refused_last) return "code closed";
    return search_->reached ? "found, not linked" : "no phone for the code";
}

}  // namespace kavex::engine
