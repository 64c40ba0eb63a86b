#pragma once

#include <optional>
#include <string>

#include "relay/worker.hpp"

namespace kavex::app {

/// The talk with the relay over one open socket: showing our credentials, waiting for the phone, and
/// then carrying its frames.
class RelayWorker::Session {
public:
    struct End {
        std::optional<std::string> route;  ///< Where the relay sends us instead.
        std::chrono::seconds delay{};      ///< How long it asks us to stay away.
    };

    explicit Session(RelayWorker& worker) : worker_(worker), calling_(worker.calling_) {}

    [[nodiscard]] End serve();

private:
    // Each of these is false when the session is over.
    bool tell_calling();
    bool send_waiting();
    bool receive();
    bool on_text(std::string_view text);
    bool on_presence(const Json& present);
    bool on_frame(const Json& frame);
    bool say(const Json& message);

    void on_audio(std::string_view packet);
    [[nodiscard]] Msg event(RelayEvent event) const;
    [[nodiscard]] bool stopped() const { return worker_.stop_.stop_requested(); }

    RelayWorker& worker_;
    bool calling_;  ///< As the relay knows it.
    bool accepted_ = false;
    bool peer_up_ = false;
    Instant last_heard_ = Clock::now();
    End end_;
};

}  // namespace kavex::app
