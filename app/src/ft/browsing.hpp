#pragma once

#include <memory>

#include "kavex_base/thread_group.hpp"

#include "browser.hpp"
#include "file_transfer.hpp"
#include "thumb_cache.hpp"

namespace kavex::app::ft {

/// The current browse session, if any, and the thumbnails of all sessions. `thumb` is for any thread; the
/// rest is for the runtime's, and never waits for the network.
class Browsing {
public:
    explicit Browsing(FtSink events, Duration quiet_limit = 1min);
    ~Browsing();

    void open(engine::FtServer server);
    /// Ends in exactly one event.
    void list(engine::FtCmd::BrowseList command);
    void stop(bool clear_cache);

    [[nodiscard]] std::optional<Bytes> thumb(const std::string& id, const std::function<void()>& wake);

    /// Makes all requests, under way or later, fail at once.
    void shut_down();

private:
    using Session = std::shared_ptr<Browser>;

    [[nodiscard]] Session current() const;
    void replace(Session session);
    void watch(const Browser& session) const;

    /// Any current session but `failed`. Null when none comes before the deadline.
    [[nodiscard]] Session await_session(const Session& failed, Browser::Clock::time_point deadline,
                                        const std::function<void()>& wake);
    void close_if_current(const Session& session, const std::string& why);

    FtSink events_;
    Duration quiet_limit_;
    std::stop_source quitting_;
    ThumbCache cache_;

    mutable std::mutex mutex_;  ///< Guards `current_`.
    std::condition_variable_any opened_;
    Session current_;

    ThreadGroup threads_;
};

}  // namespace kavex::app::ft
