/*
 * Runs at most one current relay worker and links it to the engine. `update` compares the engine's
 * link facts with what is running, and starts, informs or cancels the worker; the worker's events
 * come back through the queue to `event`, which turns them into engine input. Each worker gets a
 * new generation number, by which late events of an earlier one are told apart. A session that
 * ends by itself leads to a growing wait and a change of host.
 */
#include "relay/manager.hpp"

#include "kavex_base/fatal.hpp"
#include "kavex_base/overloaded.hpp"

namespace kavex::app {

namespace {

using engine::In;
using engine::Outs;

// The nearby links get a head start.
constexpr auto first_delay = 4s;
constexpr auto shortest_back_off = 2s;
constexpr std::uint32_t max_doublings = 5;

bool is_wanted(const engine::LinkFacts& facts) {
    if (!facts.internet || !facts.paired || facts.pairing != engine::PairingStage::None) return false;
    // While it is the link, the relay outlasts an unpairing: the phone has yet to hear of that.
    return facts.relay_link || (!facts.link_up && !facts.forget_pending);
}

}  // namespace

RelayManager::RelayManager(RelayHosts hosts, Queue& queue, MakeSocket make_socket)
    : hosts_(std::move(hosts)), queue_(queue), make_socket_(std::move(make_socket)) {
    if (hosts_.backup.empty()) hosts_.backup = hosts_.primary;
}

void RelayManager::update(const engine::Engine& engine, Instant now) {
    const auto facts = engine.link_facts();
    if (!is_wanted(facts)) return cancel();
    // With a worker in place only the call state is passed on; a new attempt has to wait until
    // `worker_` is reset.
    if (worker_) return worker_->set_calling(facts.has_call);
    if (hosts_.primary.empty()) {
        if (!told_no_host_) queue_.post(Msg::Notice{"internet: this build has no relay host, none is tried"});
        told_no_host_ = true;
        return;
    }
    // The time is fixed once and then kept, so frequent updates don't push the attempt back. A
    // time set by `back_off` is kept in the same way.
    if (!next_try_) next_try_ = now + first_delay;
    if (now < *next_try_) return;
    if (auto credentials = engine.internet_credentials())
        start_worker(std::move(*credentials), facts.has_call);
}

void RelayManager::start_worker(engine::RelayCredentials credentials, bool calling) {
    RelayWorker::Errand errand{.host = use_backup_ ? hosts_.backup : hosts_.primary,
                               .primary_host = hosts_.primary,
                               .credentials = std::move(credentials),
                               .generation = ++generation_,
                               .calling = calling};
    worker_ = std::make_shared<RelayWorker>(std::move(errand), make_socket_(), queue_);
    // The thread holds its own share of the worker, which therefore outlives a `cancel` that
    // resets `worker_` while `run` is still returning.
    if (!threads_.start("kavex-relay", [worker = worker_](const auto&) { worker->run(); })) {
        fatal("failed to spawn thread");
    }
}

Outs RelayManager::event(Msg::Relay message, engine::Engine& engine, Instant now) {
    if (!worker_ || message.generation != generation_) return {};
    const auto facts = engine.link_facts();
    const auto as_link = [&](const In& input) {
        return facts.relay_link ? engine.handle(now_ms(), input) : Outs{};
    };
    return match(
        message.event,
        [&](RelayEvent::Up) {
            // A nearby link may have come up while this event was queued. The relay is then not
            // opened, and the next `update` cancels the worker.
            if (!is_wanted(facts) || facts.link_up || facts.relay_link) return Outs{};
            failures_ = 0;
            return engine.internet_open(now_ms());
        },
        [&](RelayEvent::Text& text) { return as_link(In::Control{std::move(text.frame)}); },
        [&](RelayEvent::Binary& binary) { return as_link(In::Audio{std::move(binary.packet)}); },
        [&](RelayEvent::Ended ended) {
            // `facts` was taken before this, so the engine still hears `Closed` if the relay was
            // its link.
            back_off(ended.delay, now);
            return as_link(In::Closed{});
        });
}

void RelayManager::back_off(std::chrono::seconds asked, Instant now) {
    // Must come first, as it clears `next_try_`, which is set anew below.
    cancel();
    use_backup_ = !use_backup_;
    // The wait doubles from 2 s with each failure: 2, 4, 8, 16, 32, then 64 s from the sixth on. A
    // longer delay asked by the relay wins, so 300 s stays 300 s.
    next_try_ = now + std::max(asked, shortest_back_off * (1 << std::min(failures_, max_doublings)));
    failures_ = saturating_add(failures_, 1);
}

void RelayManager::control(ByteView frame) {
    if (!worker_) return;
    Json json = Json::parse(text_of(frame)).value_or(Json{});
    const std::string& type = json["t"].text();
    if (type != "x" && type != "frag" && type != "hello") return;
    // A session can't go on past a frame that it has lost.
    if (!worker_->send({RelaySocket::Kind::Text, Json{{"op", "m"}, {"d", std::move(json)}}.dump()}))
        disconnect();
}

void RelayManager::audio(ByteView packet) {
    if (worker_) worker_->send({RelaySocket::Kind::Binary, std::string{text_of(packet)}});
}

void RelayManager::disconnect() {
    // `worker_` is kept, so that `event` still accepts the `Ended` to come.
    if (worker_) worker_->stop();
}

void RelayManager::cancel() {
    disconnect();
    worker_.reset();
    next_try_.reset();
}

}  // namespace kavex::app
