/*
 * Carries one transfer from finding the phone to the final report. `transfer` repeats attempts
 * until one succeeds or `recover` gives up, while a side thread reports progress. In an attempt,
 * the job prepares itself and workers then draw tasks from the ledger until none is left or one of
 * them fails. Verified segments are kept in `shared_`, so the next attempt moves only the rest.
 */
#include "run.hpp"

#include <fmt/core.h>

#include "kavex_base/thread.hpp"
#include "kavex_core/crypto.hpp"

#include "download.hpp"
#include "reach.hpp"
#include "upload.hpp"

namespace kavex::app::ft {
namespace {

using engine::FtIn;

constexpr Duration progress_interval = 300ms;
constexpr Duration shortest_reach = 3s;
constexpr int back_off_doublings = 3;
constexpr int tolerated_failures = 6;
constexpr std::size_t tolerated_changes_per_item = 3;
constexpr std::size_t tag_size = 3;

/// Trying again would only bring the same answer.
bool is_final(const Stop& cause) {
    return cause.phone_said("perm") || cause.phone_said("space") || cause.phone_said("missing");
}

/// The first reason that any worker had to stop.
class FirstStop {
public:
    void offer(Outcome<> outcome) {
        const std::lock_guard lock{mutex_};
        // Only a success is replaced, so the first failure stays.
        if (outcome_) outcome_ = std::move(outcome);
    }

    [[nodiscard]] Outcome<> outcome() const {
        const std::lock_guard lock{mutex_};
        return outcome_;
    }

private:
    mutable std::mutex mutex_;
    Outcome<> outcome_;
};

/// One worker: it keeps one channel for all its tasks.
Outcome<> work(Job& job, Ledger& ledger, const Attempt& attempt, const FirstStop& first_stop) {
    std::optional<Chan> chan;
    // Looked at between segments: after another worker's failure, this one still completes the
    // segment it has.
    while (first_stop.outcome()) {
        const auto task = ledger.next_task();
        if (!task) break;
        // Opened only with a task in hand, so a worker that finds nothing to do makes no
        // connection. If opening fails, the task is still unverified and comes back after the next
        // `rewind`.
        if (!chan) {
            auto opened = attempt.open();
            if (!opened) return Failure{opened.error()};
            chan.emplace(std::move(*opened));
        }
        if (auto moved = job.move(attempt, *chan, *task); !moved) return moved;
    }
    return {};
}

}  // namespace

FtIn could_not_start() {
    return FtIn::Done{.why = "could not start"};
}

Run::Run(engine::FtCmd::Start command, FtSink events, Duration back_off)
    : command_(std::move(command)), events_(std::move(events)), back_off_(back_off) {
    const std::string tag = hex(core::random(tag_size));
    if (command_.recv) {
        job_ = std::make_unique<Download>(shared_, command_.picks, command_.folder, tag, events_);
    } else {
        job_ = std::make_unique<Upload>(shared_, command_.files, tag);
    }
}

void Run::run(const std::stop_token& stop) {
    report_progress();
    auto ticker = try_start_thread("kavex-files-tick", [this](const std::stop_token& done) {
        while (sleep_for(done, progress_interval)) report_progress();
    });
    if (!ticker) return events_(could_not_start());
    auto outcome = transfer(stop);
    // Ends and joins the ticker, so that no progress report can follow the `Done` that `finish`
    // sends.
    ticker.reset();
    finish(std::move(outcome));
}

Outcome<> Run::transfer(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto host = reach(command_.server, std::max(command_.reach, shortest_reach), stop);
    if (!host) return Failure{host.error()};
    host_ = *host;
    events_(FtIn::Answered{std::chrono::floor<Duration>(Clock::now() - started)});

    while (brake_.wait_while_paused(stop)) {
        const auto outcome = attempt(stop);
        if (outcome) return {};
        // Success here means that another attempt is worthwhile, not that the files have been
        // moved.
        if (auto recovered = recover(outcome.error(), stop); !recovered) return recovered;
    }
    return stopped();
}

Outcome<> Run::attempt(const std::stop_token& stop) {
    std::stop_source interrupt = brake_.begin_attempt();
    // A cancel goes through the same source as a pause, so the channels need to watch only one
    // token.
    const std::stop_callback on_cancel{stop, [&] { interrupt.request_stop(); }};
    const Attempt attempt{.server = command_.server, .host = host_, .interrupt = interrupt.get_token()};

    auto outcome = job_->prepare(attempt);
    if (outcome) outcome = run_workers(attempt);
    if (outcome) return {};
    // Comes before the test for a pause, because a cancel interrupts the attempt too and would
    // pass for one.
    if (stop.stop_requested()) return stopped();
    // We broke those channels ourselves, which is no failure.
    if (interrupt.stop_requested() && outcome.error().kind == Stop::Kind::Broken) return paused();
    return outcome;
}

Outcome<> Run::run_workers(const Attempt& attempt) {
    shared_.ledger.rewind();
    FirstStop first_stop;
    const auto worker = [&](const std::stop_token&) {
        first_stop.offer(work(*job_, shared_.ledger, attempt, first_stop));
    };
    {
        // This thread is one of the workers, so helpers that can't start cost only speed.
        std::vector<std::optional<std::jthread>> helpers(shared_.ledger.worker_count(command_.narrow) - 1);
        // A count of 3 starts two helpers. An empty helper is one that did not start, and its
        // share falls to the others.
        for (auto& helper : helpers) helper = try_start_thread("kavex-files", worker);
        worker({});
    }
    // The end of the block has joined the helpers, so every worker's outcome is in.
    return first_stop.outcome();
}

Outcome<> Run::recover(const Stop& cause, const std::stop_token& stop) {
    using enum Stop::Kind;
    if (cause.kind == Stopped || cause.kind == Local || is_final(cause)) return Failure{cause};
    if (cause.kind == Changed) return recover_from_change(cause);
    // Goes back to the loop in `transfer`, which waits for the resume. A pause uses up no try.
    if (cause.kind == Paused) return {};
    if (!cause.phone_said("paused")) return recover_from_failure(cause, stop);
    brake_.pause_unless_resumed();
    return {};
}

Outcome<> Run::recover_from_failure(const Stop& cause, const std::stop_token& stop) {
    ++failures_;
    const std::string reason = cause.kind == Stop::Kind::Phone ? "phone said " + cause.text : cause.text;
    events_(FtIn::Note{fmt::format("connection lost ({}), try {}", reason, failures_)});
    // With `failures_` at 6 the run still tries again, and at 7 it gives up.
    if (failures_ > tolerated_failures) return Failure{cause};

    // The factor doubles with each failure up to the fourth: 1, 2, 4, 8, and then stays at 8.
    const Duration back_off = back_off_ * (1 << std::min(failures_ - 1, back_off_doublings));
    // A pause made during the back-off holds the run here, before it looks for the phone again.
    if (!sleep_for(stop, back_off) || !brake_.wait_while_paused(stop)) return stopped();
    // The phone may be on another of its networks by now.
    host_ = reach(command_.server, shortest_reach, stop).value_or(host_);
    return {};
}

Outcome<> Run::recover_from_change(const Stop& cause) {
    // The allowance is shared by all files: with 2 of them, `changes_` may reach 6.
    if (++changes_ > tolerated_changes_per_item * shared_.ledger.item_count()) {
        return broken("a file keeps changing");
    }
    // The attempt's workers have ended by now, so none of them writes to the file while its record
    // and its data are dropped.
    shared_.ledger.start_over(cause.item, cause.size);
    job_->discard(cause.item);
    return {};
}

void Run::report_progress() const {
    events_(FtIn::Progress{.moved = shared_.bytes_moved, .done = shared_.files_done});
}

void Run::finish(Outcome<> outcome) {
    auto saved = job_->saved();
    // Dropping the job deletes the part files that are left, so they are gone before `Done` is
    // sent. The list of saved files must be taken out first.
    job_.reset();
    if (shared_.gone > 0) {
        events_(FtIn::Gone{shared_.gone});
        // If files were gone and none was done, the run ends as "missing" rather than as a
        // success. One file done is enough to keep the success.
        if (outcome && shared_.files_done == 0) outcome = refused("missing");
    }
    // The last tick may be out of date, so the final counts go out before `Done`.
    report_progress();
    events_(FtIn::Done{
        .why = outcome ? "" : outcome.error().text, .saved = std::move(saved), .ok = outcome.has_value()});
}

}  // namespace kavex::app::ft
