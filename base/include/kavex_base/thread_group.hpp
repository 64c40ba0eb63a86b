#pragma once

#include <atomic>
#include <list>
#include <string>
#include <thread>

#include "kavex_base/thread.hpp"

namespace kavex {

/// Threads that their starter does not wait for, and that still must not outlive it. Dropping the group
/// asks them all to stop and joins them. Used from one thread at a time.
class ThreadGroup {
public:
    ThreadGroup() = default;
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;
    ~ThreadGroup() { join(); }

    /// False when the system has no thread to spare.
    [[nodiscard]] bool start(std::string name, ThreadBody body);

    /// Asks the threads started so far to stop, without waiting for them.
    void request_stop();

    /// Asks them to stop, and waits until they have.
    void join();

private:
    struct Member {
        std::atomic<bool> finished = false;
        std::jthread thread;
    };

    std::list<Member> members_;
};

}  // namespace kavex
