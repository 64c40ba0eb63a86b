#pragma once

#include <condition_variable>
#include <mutex>

#include "chan.hpp"

namespace kavex::app::ft {

/// One browse session with the phone's file server. Any threads may ask; three requests at most are under
/// way, on channels that are kept for the next ones. So a page of pictures costs three handshakes.
class Browser {
public:
    using Clock = std::chrono::steady_clock;

    /// `quitting` breaks even the requests that are under way, which `end` lets finish.
    Browser(engine::FtServer server, std::stop_token quitting);

    [[nodiscard]] const std::string& id() const { return server_.id; }

    [[nodiscard]] Outcome<engine::FtIn::BrowseItems> list(const engine::FtCmd::BrowseList& command);
    /// Empty when the item has no picture.
    [[nodiscard]] Outcome<Bytes> thumb(const std::string& id);

    /// For good: waiting and later requests fail with `Stopped`.
    void end();
    [[nodiscard]] std::stop_token ended() const { return ended_.get_token(); }

    /// Since the last request ended, or the session began; zero during a request.
    [[nodiscard]] Clock::duration quiet_time() const;

private:
    struct IdleChan {
        Chan chan;
        Clock::time_point since;
    };

    template <typename Exchange>
    std::invoke_result_t<Exchange, Chan&> request(const Exchange& exchange);

    void wait_for_turn();
    void end_turn();
    [[nodiscard]] std::optional<Chan> take_idle();
    void give_back(Chan chan);
    [[nodiscard]] Outcome<Chan> connect();
    [[nodiscard]] Outcome<std::string> find_host();

    engine::FtServer server_;
    std::stop_token quitting_;
    std::stop_source ended_;

    std::mutex host_mutex_;  ///< Held through a search, so that requests share one.
    std::optional<std::string> host_;

    mutable std::mutex mutex_;  ///< Guards the rest, and is never held while the network is used.
    std::condition_variable_any turn_over_;
    std::vector<IdleChan> idle_;  ///< Newest last.
    std::size_t busy_ = 0;
    Clock::time_point last_request_ = Clock::now();
};

}  // namespace kavex::app::ft
