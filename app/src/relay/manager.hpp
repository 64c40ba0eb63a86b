#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kavex_app/app_info.hpp"
#include "kavex_base/thread_group.hpp"

#include "relay/worker.hpp"

namespace kavex::app {

/// Decides when the internet relay is tried and on which host, and makes it one more link for the engine.
/// For the runtime thread.
class RelayManager {
public:
    using MakeSocket = std::function<std::unique_ptr<RelaySocket>()>;

    RelayManager(RelayHosts hosts, Queue& queue, MakeSocket make_socket = make_tls_socket);
    ~RelayManager() { cancel(); }

    /// Due after every step of the engine.
    void update(const engine::Engine& engine, Instant now);

    /// What the engine makes of a worker's event. Those of an earlier worker are dropped.
    [[nodiscard]] engine::Outs event(Msg::Relay message, engine::Engine& engine, Instant now);

    /// Only sealed frames and the handshake go to the relay, never a pairing.
    void control(ByteView frame);
    void audio(ByteView packet);

    /// Ends the session; `RelayEvent::Ended` follows.
    void disconnect();
    /// Ends the session and forgets it; nothing follows.
    void cancel();

private:
    void start_worker(engine::RelayCredentials credentials, bool calling);
    void back_off(std::chrono::seconds asked, Instant now);

    RelayHosts hosts_;
    Queue& queue_;
    MakeSocket make_socket_;

    std::shared_ptr<RelayWorker> worker_;
    std::uint64_t generation_ = 0;
    std::optional<Instant> next_try_;
    bool use_backup_ = false;
    std::uint32_t failures_ = 0;  ///< Sessions ended since the relay was last up.
    bool told_no_host_ = false;
    ThreadGroup threads_;
};

}  // namespace kavex::app
