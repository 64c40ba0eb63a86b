#pragma once

#include <memory>

#include "kavex_base/thread_group.hpp"
#include "kavex_engine/out.hpp"

#include "queue.hpp"

namespace kavex::app {

/// The direct UDP path for a call's sound, one at a time. Its thread "kavex-wifi" receives and reports
/// to the queue; audio leaves straight from the runtime thread.
class WifiPath {
public:
    explicit WifiPath(Queue& queue) : queue_(queue) {}

    /// Never waits.
    void run(const engine::WifiCmd& command);

private:
    class Running;

    [[nodiscard]] bool start(const engine::WifiCmd::Start& offer);
    void stop();

    Queue& queue_;
    std::shared_ptr<Running> running_;
    ThreadGroup threads_;
};

}  // namespace kavex::app
