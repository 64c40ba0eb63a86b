#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "kavex_base/bytes.hpp"

namespace kavex::app::ft {

/// Segments let several channels move one file, and bound the work that a broken channel loses.
inline constexpr std::uint64_t segment_size = 8_MiB;

/// In bytes; nothing when the phone did not tell it.
using Size = std::optional<std::uint64_t>;

/// One segment to move. An empty file is one empty segment, and a file of unknown size one of unknown length.
struct Task {
    std::size_t item = 0;  ///< The file's position in its run: ids may repeat.
    std::uint64_t offset = 0;
    Size length;

    bool operator==(const Task&) const = default;
};

/// What a run has moved so far, and so what is left to do. Tasks are made as they are asked for, as a size
/// may be any number that the phone names. For all of the run's threads.
class Ledger {
public:
    void add(Size size);
    [[nodiscard]] std::size_t item_count() const;
    [[nodiscard]] Size size_of(std::size_t item) const;

    /// How many channels are worth opening for these files; never more than two when `narrow`.
    [[nodiscard]] std::size_t worker_count(bool narrow) const;

    /// Begins an attempt: `next_task` goes once more through every segment that is not verified.
    void rewind();
    [[nodiscard]] std::optional<Task> next_task();

    /// True when that was the last one of its file, which is then to be finished.
    [[nodiscard]] bool mark_verified(const Task& task);
    /// The files that have all their segments, but whose last step failed or was interrupted.
    [[nodiscard]] std::vector<std::size_t> unfinished() const;
    /// The file is saved, sent or gone. False when it had been marked before.
    bool mark_finished(std::size_t item);

    /// Forgets all that was moved of the file.
    void start_over(std::size_t item, Size size);

private:
    struct File {
        Size size;
        std::set<std::uint64_t> verified;  ///< Segment numbers.
        bool finished = false;

        [[nodiscard]] std::uint64_t segment_count() const;
        [[nodiscard]] bool awaits_finishing() const {
            return !finished && verified.size() == segment_count();
        }
    };

    mutable std::mutex mutex_;
    std::vector<File> files_;
    std::size_t next_item_ = 0;
    std::uint64_t next_segment_ = 0;
};

}  // namespace kavex::app::ft
