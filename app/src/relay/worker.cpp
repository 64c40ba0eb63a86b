/*
 * Serves sessions on one relay host after another for as long as each ends with a route that may
 * be followed, and then posts the end. The limit on sessions keeps hosts that route to each other
 * from going on for ever. The calls for the other thread change shared state first and wake the
 * socket after, so that the woken thread finds the change.
 */
#include "relay/worker.hpp"

#include "relay/hosts.hpp"
#include "relay/session.hpp"

namespace kavex::app {

namespace {

constexpr int max_sessions = 4;

}  // namespace

RelayWorker::RelayWorker(Errand errand, std::unique_ptr<RelaySocket> socket, Queue& queue)
    : errand_(std::move(errand)), socket_(std::move(socket)), queue_(queue), calling_(errand_.calling) {}

void RelayWorker::run() {
    queue_.post(Msg::Relay{RelayEvent::Ended{follow_routes()}, errand_.generation});
}

std::chrono::seconds RelayWorker::follow_routes() {
    std::string host = errand_.host;
    bool legacy = false;
    for (int session = 0; session < max_sessions && !stop_.stop_requested(); ++session) {
        if (!socket_->open(host, legacy ? "/v1/ws" : "/v1/ws?pool=1", stop_.get_token())) break;
        const auto [route, delay] = Session{*this}.serve();
        if (!route) return delay;

        // A legacy route means the errand's own host again, by the path without the pool query.
        // Any other route is itself the next host.
        legacy = route == "legacy";
        if (!legacy && !is_own_relay(*route, errand_.primary_host)) break;
        host = legacy ? errand_.host : *route;
    }
    return {};
}

bool RelayWorker::send(RelaySocket::Message message) {
    if (!outgoing_.offer(std::move(message), Clock::now())) return false;
    socket_->wake();
    return true;
}

void RelayWorker::set_calling(bool calling) {
    if (calling_.exchange(calling) != calling) socket_->wake();
}

void RelayWorker::stop() {
    stop_.request_stop();
    socket_->wake();
}

}  // namespace kavex::app
