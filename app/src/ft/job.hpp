#pragma once

#include <atomic>

#include "chan.hpp"
#include "ledger.hpp"

namespace kavex::app::ft {

/// What the threads of a run share, and what outlasts its attempts.
struct Shared {
    Ledger ledger;
    std::atomic<std::uint64_t> bytes_moved = 0;  ///< Never goes back: a segment moved twice counts twice.
    std::atomic<std::uint64_t> files_done = 0;
    std::atomic<std::uint64_t> gone = 0;  ///< Picked files that the phone no longer has.
};

/// The way to the phone during one attempt.
struct Attempt {
    const engine::FtServer& server;
    const std::string& host;
    std::stop_token interrupt;  ///< Stopped by a pause or a cancel, which breaks the attempt's channels.

    [[nodiscard]] Outcome<Chan> open() const {
        return Chan::open(server, host, Chan::usual_limit, interrupt);
    }
};

/// The half of a run that knows which way the files go.
class Job {
public:
    virtual ~Job() = default;

    /// Before the workers of each attempt start. Also finishes the files that only lack their last step.
    [[nodiscard]] virtual Outcome<> prepare(const Attempt& attempt) = 0;

    /// Moves one segment, and finishes its file if it was the last. Several workers call it at once.
    [[nodiscard]] virtual Outcome<> move(const Attempt& attempt, Chan& chan, const Task& task) = 0;

    /// Throws away what has arrived of a file that changed.
    virtual void discard(std::size_t /*item*/) {}

    /// The full paths of the files saved here, in the order of their saving.
    [[nodiscard]] virtual std::vector<std::string> saved() const { return {}; }
};

}  // namespace kavex::app::ft
