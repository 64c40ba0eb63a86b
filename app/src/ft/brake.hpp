#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace kavex::app::ft {

/// Pauses and resumes a run from another thread.
///
/// Each attempt has a token of its own, and a pause requests its stop for good. So the attempt still knows
/// who broke its connections when the pause is over before its workers are.
class Brake {
public:
    void pause();
    void resume();

    /// The phone's server answered "paused". No pause, if a resume has come since the attempt began: that
    /// one may be the later of the two.
    void pause_unless_resumed();

    /// False when `stop` ended the wait.
    [[nodiscard]] bool wait_while_paused(const std::stop_token& stop);

    /// The source of the new attempt's token; already stopped during a pause.
    [[nodiscard]] std::stop_source begin_attempt();

private:
    std::mutex mutex_;
    std::condition_variable_any released_;
    std::stop_source attempt_;
    bool paused_ = false;
    bool resumed_during_attempt_ = false;
};

}  // namespace kavex::app::ft
