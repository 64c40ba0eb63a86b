#include "kavex_desktop/worker_pool.hpp"

#include <utility>

#include "kavex_base/thread.hpp"

namespace kavex::desktop {

WorkerPool::WorkerPool(std::string name, std::size_t max_threads, Shortage shortage)
    : name_(std::move(name)), max_threads_(max_threads), shortage_(shortage) {}

WorkerPool::~WorkerPool() {
    // Dropped here and not by a worker: a task may hold things that belong to the main thread.
    while (tasks_.try_receive()) {
    }
    tasks_.close();
}

void WorkerPool::post(Task task) {
    const std::lock_guard lock{mutex_};
    if (unfinished_ >= threads_.size() && threads_.size() < max_threads_) add_thread();
    if (threads_.empty()) return;  // then `task` is dropped after the lock, as it may answer somebody
    ++unfinished_;
    tasks_.send(std::move(task));
}

void WorkerPool::add_thread() {
    const auto body = [this](const std::stop_token&) { work(); };
    if (threads_.empty() && shortage_ == Shortage::Fatal) {
        threads_.push_back(start_thread(name_, "a worker thread", body));
    } else if (auto thread = try_start_thread(name_, body)) {
        threads_.push_back(std::move(*thread));
    }
}

void WorkerPool::work() {
    while (auto task = tasks_.receive()) {
        (*task)();
        const std::lock_guard lock{mutex_};
        --unfinished_;
    }
}

}  // namespace kavex::desktop
