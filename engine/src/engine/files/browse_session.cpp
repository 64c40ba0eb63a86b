// The session with the phone's file server, which is open only while the lists have a use for it.

#include <utility>

#include "engine/calls/calls.hpp"
#include "engine/files/browse.hpp"
#include "engine/files/files.hpp"

namespace kavex::engine {
namespace {

using Want = PhoneList::Want;

constexpr std::array<Duration, 4> call_waits{5s, 10s, 20s, 30s};
constexpr Duration rest_after_failure = 30s;
constexpr Duration linger = 5s;  // after the page was left, in case the user comes back

}  // namespace

bool Browse::wanted() const {
    return session_.woken || std::ranges::any_of(lists_, &PhoneList::needs_request);
}

void Browse::wake() {
    if (shown_ && !open() && step_.reached(session_.retry_after)) session_.woken = true;
}

void Browse::after_input() {
    if (!line_.ready()) {
        session_.paused = false;
        if (!asking()) return;
        session_.state = State::Closed;
        return files_.release_question();
    }

    const bool call_is_over = std::exchange(session_.call_seen, calls_.exists()) && !calls_.exists();
    if (call_is_over) session_.resume_at.reset();
    if (!wanted() || asking() || !step_.reached(session_.resume_at.value_or(0))) return;
    if (open()) return ask_for_pages();
    if (!files_.asking()) ask_for_session();
}

void Browse::ask_for_session() {
    const std::string& wifi = access_.wifi.empty() ? bridge_.device()["fw"].text() : access_.wifi;
    if (wifi == "none" && !channel_.over_lan()) {
        step_.note("browse: the phone has no Wi-Fi, not asked");
        access_.wifi = "none";
        line_.send({{"t", "ft_q"}});
        return fail("hotspot_failed");
    }
    session_.state = State::Requested;
    session_.rq = line_.next_number();
    session_.asked_at = step_.now();
    line_.send({{"t", "ft_open"},
                {"want", "wifi"},
                {"kind", "get"},
                {"cnt", 0},
                {"size", 0},
                {"look", 1},
                {"rq", session_.rq}});
}

void Browse::ask_for_pages() {
    session_.woken = false;
    for (PhoneList& list : lists_) {
        if (list.needs_request()) step_.emit(list.ask(++list_seq_));
    }
}

void Browse::on_answer(const Json& message) {
    session_.state = State::Closed;
    if (const auto err = message["err"].as_text()) {
        step_.note("browse: the phone said {}", *err);
        err == "call" ? back_off() : fail(*err);
    } else if (auto where = Where::read(message); !where) {
        step_.note("browse: {}", where.error());
        fail("bad_answer");
    } else if (where->join && where->path != "net") {
        // A look at some photos is not worth taking the computer off its network.
        line_.refuse(where->server.id, "stopped");
        fail("hotspot_failed");
    } else {
        open_session(std::move(*where), message["paused"] == true);
    }
    files_.release_question();
}

void Browse::open_session(Where where, bool paused) {
    step_.note("browse: open, path {} ({} address(es))", where.path, where.server.hosts.size());
    session_.state = State::Open;
    session_.id = where.server.id;
    for (PhoneList& list : lists_) {
        if (list.wanted == Want::Nothing && list.loaded) list.err.reset();
    }
    session_.paused = paused;
    paused ? back_off() : go_on();
    step_.emit(FtCmd::BrowseOpen{std::move(where.server)});
}

void Browse::drop_session() {
    session_.state = State::Closed;
    session_.paused = false;
    step_.emit(FtCmd::BrowseStop{});
    step_.changed(View::Browse);
}

void Browse::close_session() {
    if (!open()) return;
    line_.close(session_.id, true, 0, 0);
    drop_session();
}

void Browse::on_ended() {
    step_.note("browse: ended on the phone");
    drop_session();
    fail("cancelled");
}

void Browse::on(const FtIn::BrowseClosed& closed) {
    if (!is_session(closed.key)) return;
    step_.note("browse: closed ({})", closed.why);
    close_session();
    for (PhoneList& list : lists_) list.request.reset();
}

void Browse::on_session_broken() {
    close_session();
    for (PhoneList& list : lists_) {
        if (!std::exchange(list.request, std::nullopt)) continue;
        if (std::exchange(list.retried, true)) list.fail("net");
    }
}

void Browse::fail(const std::string& why) {
    session_.retry_after = step_.in(rest_after_failure);
    if (std::exchange(session_.woken, false) && shown_) shown_->err = why;
    for (PhoneList& list : lists_) {
        if (list.loading()) list.fail(why);
    }
    step_.changed(View::Browse);
}

void Browse::on_pause(std::string_view id) {
    if (!is_session(id)) return;
    session_.paused = true;
    back_off();
}

void Browse::on_resume(std::string_view id) {
    if (is_session(id)) go_on();
}

void Browse::back_off() {
    session_.resume_at = step_.in(call_waits[std::min(session_.waits++, call_waits.size() - 1)]);
    for (PhoneList& list : lists_) list.request.reset();
    step_.changed(View::Browse);
}

void Browse::go_on() {
    session_.paused = false;
    session_.resume_at.reset();
    session_.waits = 0;
    step_.changed(View::Browse);
}

void Browse::tick() {
    if (asking() && step_.since(session_.asked_at) > FtLine::answer_wait) {
        step_.note("browse: no answer from the phone");
        session_.state = State::Closed;
        line_.give_up_question();
        fail("no_answer");
        files_.release_question();
    }
    if (open() && !shown_ && step_.since(left_at_) >= linger) {
        step_.note("browse: closed (the page was left)");
        close_session();
        for (PhoneList& list : lists_) {
            list.wanted = Want::Nothing;
            list.request.reset();
        }
    }
    keep_asking_for_access();
}

}  // namespace kavex::engine
