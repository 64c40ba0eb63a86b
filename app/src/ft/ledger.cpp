/*
 * Records under one mutex which segments are verified, and hands out the others as tasks.
 * `next_task` moves a cursor forward through files and segments, so no segment goes out twice
 * between two calls of `rewind`. One that failed comes up again after the next `rewind`, as only
 * `mark_verified` takes it off the list.
 */
#include "ledger.hpp"

#include "kavex_base/saturating.hpp"

namespace kavex::app::ft {

std::uint64_t Ledger::File::segment_count() const {
    // Rounds up without a sum that could overflow: 8 MiB make 1 segment, and one byte more makes
    // 2. An empty or unknown size gives 1, so that such a file is moved too.
    return size.value_or(0) == 0 ? 1 : (*size - 1) / segment_size + 1;
}

void Ledger::add(Size size) {
    const std::lock_guard lock{mutex_};
    files_.push_back({.size = size});
}

std::size_t Ledger::item_count() const {
    const std::lock_guard lock{mutex_};
    return files_.size();
}

Size Ledger::size_of(std::size_t item) const {
    const std::lock_guard lock{mutex_};
    return files_[item].size;
}

std::size_t Ledger::worker_count(bool narrow) const {
    constexpr std::uint64_t worth_sharing = 2_MiB;
    const std::uint64_t most = narrow ? 2 : 3;

    const std::lock_guard lock{mutex_};
    std::uint64_t bytes = 0;
    std::uint64_t segments = 0;
    for (const File& file : files_) {
        bytes = saturating_add(bytes, file.size.value_or(0));
        segments = saturating_add(segments, file.segment_count());
    }
    // A single file of 20 MiB has 3 segments and gets 3 workers, or 2 when `narrow`. Files of
    // unknown size add no bytes, so a run of only those gets 1. The result is never 0, which
    // `run_workers` relies on when it subtracts itself.
    return bytes < worth_sharing ? 1 : std::min(segments, most);
}

void Ledger::rewind() {
    const std::lock_guard lock{mutex_};
    next_item_ = 0;
    next_segment_ = 0;
}

std::optional<Task> Ledger::next_task() {
    const std::lock_guard lock{mutex_};
    for (; next_item_ < files_.size(); ++next_item_, next_segment_ = 0) {
        const File& file = files_[next_item_];
        while (file.verified.contains(next_segment_)) ++next_segment_;
        if (file.finished || next_segment_ >= file.segment_count()) continue;

        Task task{.item = next_item_, .offset = next_segment_++ * segment_size};
        // The last segment may be shorter: in a file of 20 MiB, the one at 16 MiB gets 4 MiB.
        if (file.size) task.length = std::min(segment_size, *file.size - task.offset);
        return task;
    }
    return std::nullopt;
}

bool Ledger::mark_verified(const Task& task) {
    const std::lock_guard lock{mutex_};
    File& file = files_[task.item];
    file.verified.insert(task.offset / segment_size);
    return file.awaits_finishing();
}

std::vector<std::size_t> Ledger::unfinished() const {
    const std::lock_guard lock{mutex_};
    std::vector<std::size_t> items;
    for (std::size_t item = 0; item < files_.size(); ++item) {
        if (files_[item].awaits_finishing()) items.push_back(item);
    }
    return items;
}

bool Ledger::mark_finished(std::size_t item) {
    const std::lock_guard lock{mutex_};
    return !std::exchange(files_[item].finished, true);
}

void Ledger::start_over(std::size_t item, Size size) {
    const std::lock_guard lock{mutex_};
    // Also clears `verified` and `finished`. The cursor stays where it is, so segments that it has
    // passed wait for `rewind`.
    files_[item] = {.size = size};
}

}  // namespace kavex::app::ft
