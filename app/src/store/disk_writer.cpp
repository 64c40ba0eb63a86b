/*
 * Saves the state on a thread of its own, so that a caller only puts its text in place under the
 * mutex and wakes the writer. One slot holds the waiting save, and a newer one replaces it. The
 * mutex is free during the disk work, which is why the state has to be looked at again afterwards.
 */
#include "store/disk_writer.hpp"

#include <utility>

#include "kavex_base/durable.hpp"
#include "kavex_base/thread.hpp"

#include "logger.hpp"
#include "store/seal.hpp"

namespace kavex::app {

DiskWriter::DiskWriter(StateFile& file, Duration retry_interval, std::function<void()> failing)
    : file_(file),
      retry_interval_(retry_interval),
      failing_(std::move(failing)),
      thread_(start_thread("kavex-disk", "the disk thread", [this](const auto& stop) { run(stop); })) {}

void DiskWriter::save(Save save) {
    const std::lock_guard lock{mutex_};
    waiting_ = std::move(save);
    untried_ = true;
    changed_.notify_one();
}

void DiskWriter::flush_first(std::filesystem::path file) {
    const std::lock_guard lock{mutex_};
    unflushed_.push_back(std::move(file));
}

void DiskWriter::run(const std::stop_token& stop) {
    const auto untried = [this] { return untried_; };
    std::unique_lock lock{mutex_};
    while (!stop.stop_requested()) {
        write_waiting(lock);
        // The wait looks at `untried_` and not at `waiting_`: a save that failed is still waiting,
        // and would otherwise be tried again without a pause.
        waiting_ ? changed_.wait_for(lock, stop, retry_interval_, untried)
                 : changed_.wait(lock, stop, untried);
    }
    // A save may have come in just before the stop, or have failed earlier.
    write_waiting(lock);
}

void DiskWriter::write_waiting(std::unique_lock<std::mutex>& lock) {
    if (!waiting_) return;
    auto save = std::exchange(waiting_, std::nullopt);
    // Taken together with the save, so a file that is added during the write is flushed ahead of
    // the next one.
    const auto unflushed = std::exchange(unflushed_, {});
    untried_ = false;

    lock.unlock();
    for (const auto& file : unflushed) flush_to_disk(file);
    if (write(*save)) save.reset();
    lock.lock();

    // A save that arrived during the write is newer and wins over the failed one. After a success
    // `save` is empty, and so the slot stays empty.
    if (!waiting_) waiting_ = std::move(save);
}

bool DiskWriter::write(const Save& save) {
    const bool written =
        save.key ? file_.replace(seal(*save.key, save.text)) : file_.replace(bytes_of(save.text));
    if (!written) storage_logger.warn("storage: the state could not be saved");
    if (!written && !failed_before_) failing_();
    failed_before_ = !written;
    return written;
}

}  // namespace kavex::app
