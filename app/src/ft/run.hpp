#pragma once

#include <memory>

#include "brake.hpp"
#include "file_transfer.hpp"
#include "job.hpp"

namespace kavex::app::ft {

/// One batch of files on its way to or from the phone: finds the server, then makes attempts until all is
/// moved. An attempt takes up whatever the earlier ones left.
class Run {
public:
    /// `back_off` is the wait after the first failed attempt; it doubles three times.
    Run(engine::FtCmd::Start command, FtSink events, Duration back_off = 1s);

    /// The one part of the run that other threads may touch.
    [[nodiscard]] Brake& brake() { return brake_; }

    /// The body of the run's thread; `stop` cancels. `FtIn::Done` is its last event, and no part file is
    /// left by then.
    void run(const std::stop_token& stop);

private:
    [[nodiscard]] Outcome<> transfer(const std::stop_token& stop);
    [[nodiscard]] Outcome<> attempt(const std::stop_token& stop);
    [[nodiscard]] Outcome<> run_workers(const Attempt& attempt);

    // These succeed when the run is to go on with another attempt.
    [[nodiscard]] Outcome<> recover(const Stop& cause, const std::stop_token& stop);
    [[nodiscard]] Outcome<> recover_from_failure(const Stop& cause, const std::stop_token& stop);
    [[nodiscard]] Outcome<> recover_from_change(const Stop& cause);

    void report_progress() const;
    void finish(Outcome<> outcome);

    engine::FtCmd::Start command_;
    FtSink events_;
    Duration back_off_;
    Brake brake_;
    Shared shared_;
    std::unique_ptr<Job> job_;
    std::string host_;  ///< The server's address that answered last.
    int failures_ = 0;
    std::size_t changes_ = 0;
};

/// The end of a run that never began.
engine::FtIn could_not_start();

}  // namespace kavex::app::ft
