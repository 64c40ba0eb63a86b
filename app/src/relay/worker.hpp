#pragma once

#include <atomic>
#include <memory>
#include <stop_token>

#include "kavex_engine/engine.hpp"

#include "queue.hpp"
#include "relay/outgoing.hpp"

namespace kavex::app {

/// One attempt to reach the phone through the relay. `run` is for its own thread, and the rest for the
/// runtime thread, which it never keeps waiting.
class RelayWorker {
public:
    struct Errand {
        std::string host;
        std::string primary_host;  ///< Tells which routes may be followed.
        engine::RelayCredentials credentials;
        std::uint64_t generation = 0;
        bool calling = false;
    };

    RelayWorker(Errand errand, std::unique_ptr<RelaySocket> socket, Queue& queue);

    /// Holds sessions until one ends without a route to follow, and then posts `RelayEvent::Ended`.
    void run();

    /// False when too much is waiting to be sent.
    bool send(RelaySocket::Message message);
    void set_calling(bool calling);
    void stop();

private:
    class Session;

    std::chrono::seconds follow_routes();

    Errand errand_;
    std::unique_ptr<RelaySocket> socket_;
    Queue& queue_;
    Outgoing outgoing_;
    std::atomic<bool> calling_;
    std::stop_source stop_;
};

}  // namespace kavex::app
