#pragma once

#include <condition_variable>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "kavex_app/key_vault.hpp"
#include "kavex_base/time.hpp"

#include "store/state_file.hpp"

namespace kavex::app {

/// The thread "kavex-disk". It does the waiting for the disk, which would tear holes into a call's sound
/// if the runtime thread did it. Dropping the writer gives a save that is still waiting its last try.
class DiskWriter {
public:
    struct Save {
        std::string text;
        std::optional<StateKey> key;  ///< Without one, the text is written plain.
    };

    /// `failing` is called on the writer's thread at the first failure after a success.
    DiskWriter(StateFile& file, Duration retry_interval, std::function<void()> failing);

    /// Takes the place of a save that is still waiting. One that fails is kept and tried again.
    void save(Save save);

    /// Flushes a file ahead of the next save, so that no saved state names a file which a crash would lose.
    void flush_first(std::filesystem::path file);

private:
    void run(const std::stop_token& stop);
    /// Lets go of `lock` while it writes.
    void write_waiting(std::unique_lock<std::mutex>& lock);
    bool write(const Save& save);

    StateFile& file_;
    Duration retry_interval_;
    std::function<void()> failing_;
    bool failed_before_ = false;  ///< The writer's thread only.

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<Save> waiting_;
    bool untried_ = false;
    std::vector<std::filesystem::path> unflushed_;

    std::jthread thread_;
};

}  // namespace kavex::app
