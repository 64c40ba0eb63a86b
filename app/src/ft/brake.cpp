/*
 * Keeps the pause flag and the current attempt's stop source under one mutex, so that a pause both
 * breaks the running attempt and holds back the next.
 */
#include "brake.hpp"

namespace kavex::app::ft {

void Brake::pause() {
    const std::lock_guard lock{mutex_};
    paused_ = true;
    attempt_.request_stop();
}

void Brake::resume() {
    const std::lock_guard lock{mutex_};
    paused_ = false;
    resumed_during_attempt_ = true;
    released_.notify_all();
}

void Brake::pause_unless_resumed() {
    const std::lock_guard lock{mutex_};
    if (!resumed_during_attempt_) paused_ = true;
}

bool Brake::wait_while_paused(const std::stop_token& stop) {
    std::unique_lock lock{mutex_};
    released_.wait(lock, stop, [this] { return !paused_; });
    return !stop.stop_requested();
}

std::stop_source Brake::begin_attempt() {
    const std::lock_guard lock{mutex_};
    attempt_ = {};
    if (paused_) attempt_.request_stop();
    resumed_during_attempt_ = false;
    // The copy shares its stop state with the member, so a later `pause` still reaches the
    // attempt.
    return attempt_;
}

}  // namespace kavex::app::ft
