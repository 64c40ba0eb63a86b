/*
 * Runs the talk with the relay as a loop of three steps: report a changed call state, send some
 * waiting messages, receive. Text from the relay is JSON with an `op`: `hi` is answered with the
 * credentials, `ok` accepts them, and once the phone is present its frames and audio go to the
 * runtime thread's queue. The first step to return false ends the loop, and `serve` returns the
 * route or delay noted by then.
 */
#include "relay/session.hpp"

#include <algorithm>

#include "kavex_base/thread.hpp"

namespace kavex::app {

namespace {

using Kind = RelaySocket::Kind;

constexpr auto greeting_limit = 12s;
constexpr auto idle_limit = 65s;
constexpr int sends_a_turn = 8;
constexpr std::size_t max_audio_size = 1500;
constexpr auto crowded_pause = 10ms;

std::chrono::seconds delay_for(std::string_view refusal) {
    // These refusals mean a wait of 300 s; any other reason, 30 s.
    constexpr auto lasting = std::to_array<std::string_view>({"bad_auth", "too_many", "revoked", "off"});
    return std::ranges::find(lasting, refusal) != lasting.end() ? 300s : 30s;
}

}  // namespace

RelayWorker::Session::End RelayWorker::Session::serve() {
    while (!stopped() && tell_calling() && send_waiting() && receive()) {
    }
    return end_;
}

bool RelayWorker::Session::tell_calling() {
    // Before acceptance there is nothing to correct: the answer to `hi` carries `calling_`, and a
    // later change is sent after `ok`.
    if (!accepted_ || calling_ == worker_.calling_) return true;
    calling_ = !calling_;
    return say({{"op", "calling"}, {"calling", calling_}});
}

bool RelayWorker::Session::send_waiting() {
    // With 20 messages waiting, the turns send 8, 8 and 4. Only a turn that finds the queue empty
    // lets `receive` wait.
    for (int sent = 0; sent < sends_a_turn; ++sent) {
        const auto message = worker_.outgoing_.take(Clock::now());
        if (!message) return true;
        // A message taken before the phone is up ends the session rather than being sent.
        if (!peer_up_ || stopped() || !worker_.socket_->send(*message)) return false;
    }
    // Receiving gets its turn, but must not wait while there is more to send.
    worker_.socket_->wake();
    return true;
}

bool RelayWorker::Session::receive() {
    const auto [kind, data] =
        worker_.socket_->receive(last_heard_ + (accepted_ ? idle_limit : greeting_limit));
    // Being woken leaves `last_heard_` alone, so our own traffic can't put off the time limit. A
    // heartbeat does move it.
    if (kind == Kind::Woken) return true;
    if (kind == Kind::TimedOut || kind == Kind::Closed) return false;

    if (kind == Kind::Binary) on_audio(data);
    const bool goes_on = kind != Kind::Text || on_text(data);
    // Set after the handling, so that time spent in `on_frame` waiting for room doesn't count as
    // silence.
    last_heard_ = Clock::now();
    return goes_on;
}

bool RelayWorker::Session::on_text(std::string_view text) {
    const Json message = Json::parse(text).value_or(Json{});
    if (!message["op"].is_text()) return false;
    const std::string& op = message["op"].text();

    // The credentials go out only before acceptance and while no stop is asked for; otherwise `hi`
    // falls through and is ignored.
    if (op == "hi" && !accepted_ && !stopped()) {
        const auto& [room, authorisation] = worker_.errand_.credentials;
        return say({{"op", "iphone"},
                    {"fleet", true},
                    {"rid", room},
                    {"rauth", authorisation},
                    {"calling", calling_}});
    }
    if (op == "ok") {
        accepted_ = true;
        return on_presence(message["peer"]);
    }
    if (op == "peer") return on_presence(message["on"]);
    if (op == "m") return on_frame(message["d"]);
    if (op == "err") {
        end_.delay = delay_for(message["why"].text());
        return false;
    }
    if (op == "route" && !accepted_) {
        end_.route = message["host"].as_text();
        return false;
    }
    // These three end the session. An unknown `op` is ignored.
    return op != "forget" && op != "nopeer" && op != "forgotten";
}

bool RelayWorker::Session::on_presence(const Json& present) {
    // Absence is normal until the phone has come, but ends the session afterwards.
    if (present.as_bool() != true) return !peer_up_;
    // A repeated report of presence must not post a second `Up`.
    if (!accepted_ || peer_up_) return true;
    peer_up_ = true;
    return worker_.queue_.post(event(RelayEvent::Up{}));
}

bool RelayWorker::Session::on_frame(const Json& frame) {
    if (!peer_up_ || !frame.is_object()) return true;
    // Not reading meanwhile makes the relay hold the rest.
    while (worker_.queue_.crowded()) {
        if (!sleep_for(worker_.stop_.get_token(), crowded_pause)) return false;
    }
    const std::string text = frame.dump();
    return worker_.queue_.post_control(event(RelayEvent::Text{to_bytes(bytes_of(text))}), text.size());
}

void RelayWorker::Session::on_audio(std::string_view packet) {
    // Audio that is early or too large is dropped without ending the session.
    if (!peer_up_ || packet.size() > max_audio_size) return;
    worker_.queue_.post_audio(event(RelayEvent::Binary{to_bytes(bytes_of(packet))}));
}

bool RelayWorker::Session::say(const Json& message) {
    return worker_.socket_->send({Kind::Text, message.dump()});
}

Msg RelayWorker::Session::event(RelayEvent event) const {
    return Msg::Relay{std::move(event), worker_.errand_.generation};
}

}  // namespace kavex::app
