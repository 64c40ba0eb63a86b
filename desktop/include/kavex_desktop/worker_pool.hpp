#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kavex_base/channel.hpp"
#include "kavex_desktop/main_loop.hpp"

namespace kavex::desktop {

/// Runs tasks that wait, on at most `max_threads` threads, which are started as they are needed.
class WorkerPool final : public Executor {
public:
    /// What becomes of a task when the system has no thread to spare and the pool has none yet.
    enum class Shortage {
        Fatal,  ///< The program ends: its users can't do without.
        Drop,   ///< The task is dropped by the thread that posted it.
    };

    WorkerPool(std::string name, std::size_t max_threads, Shortage shortage = Shortage::Fatal);
    /// Waits for the tasks that have begun, and drops the others.
    ~WorkerPool() override;

    void post(Task task) override;

private:
    void work();

    void add_thread();

    std::string name_;
    std::size_t max_threads_;
    Shortage shortage_;
    Channel<Task> tasks_;
    std::mutex mutex_;  ///< Guards the two fields below.
    std::size_t unfinished_ = 0;
    std::vector<std::jthread> threads_;
};

}  // namespace kavex::desktop
