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
    WorkerPool(std::string name, std::size_t max_threads);
    /// Waits for the tasks that have begun, and drops the others.
    ~WorkerPool() override;

    void post(Task task) override;

private:
    void work();

    std::string name_;
    std::size_t max_threads_;
    Channel<Task> tasks_;
    std::mutex mutex_;  ///< Guards the two fields below.
    std::size_t unfinished_ = 0;
    std::vector<std::jthread> threads_;
};

}  // namespace kavex::desktop
