#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace kavex {

/// An unbounded queue between threads. Closing it is how its receiver is told to stop.
template <typename T>
class Channel {
public:
    using Clock = std::chrono::steady_clock;

    /// Never waits. False, and the value is dropped, once the channel is closed.
    bool send(T value) {
        // Notifying under the lock lets a receiver destroy the channel as soon as it has its value.
        const std::lock_guard lock{mutex_};
        if (closed_) return false;
        queue_.push_back(std::move(value));
        changed_.notify_one();
        return true;
    }

    /// Waits for a value. Nothing once the channel is closed and all that was sent has been received.
    [[nodiscard]] std::optional<T> receive() {
        std::unique_lock lock{mutex_};
        changed_.wait(lock, [this] { return ready(); });
        return pop();
    }

    /// Also gives nothing when the time is up; `closed` tells the two apart.
    [[nodiscard]] std::optional<T> receive_until(Clock::time_point deadline) {
        std::unique_lock lock{mutex_};
        changed_.wait_until(lock, deadline, [this] { return ready(); });
        return pop();
    }

    [[nodiscard]] std::optional<T> receive_for(Clock::duration wait) {
        return receive_until(Clock::now() + wait);
    }

    [[nodiscard]] std::optional<T> try_receive() {
        const std::lock_guard lock{mutex_};
        return pop();
    }

    void close() {
        const std::lock_guard lock{mutex_};
        closed_ = true;
        changed_.notify_all();
    }

    [[nodiscard]] bool closed() const {
        const std::lock_guard lock{mutex_};
        return closed_;
    }

    [[nodiscard]] std::size_t size() const {
        const std::lock_guard lock{mutex_};
        return queue_.size();
    }

private:
    [[nodiscard]] bool ready() const { return closed_ || !queue_.empty(); }

    std::optional<T> pop() {
        if (queue_.empty()) return std::nullopt;
        std::optional<T> value{std::move(queue_.front())};
        queue_.pop_front();
        return value;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> queue_;
    bool closed_ = false;
};

}  // namespace kavex
