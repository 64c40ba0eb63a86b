/*
 * Turns the engine's commands into file transfers and browsing. A start replaces the current run
 * with one on its own thread, pause and resume act on that run's brake, and browsing and
 * thumbnails go to a separate part. A cancel only asks for a stop and lets go of the run, while
 * shutting down also waits for the threads.
 */
#include "file_transfer.hpp"

#include "kavex_base/overloaded.hpp"

#include "browsing.hpp"
#include "run.hpp"

namespace kavex::app {

using engine::FtCmd;

struct FileTransfer::Parts {
    explicit Parts(FtSink sink) : events(std::move(sink)), browsing(events) {}

    void start(FtCmd::Start command) {
        cancel();
        if (!command.server.hosts.empty()) {
            current = std::make_shared<ft::Run>(std::move(command), events);
            // The thread's function holds its own share of the run, so a cancelled run lives until
            // its thread is done with it.
            if (runs.start("kavex-files", std::bind_front(&ft::Run::run, current))) return;
        }
        events(ft::could_not_start());
    }

    void cancel() {
        runs.request_stop();
        current.reset();
    }

    // Declared before `browsing`, which is built from it.
    FtSink events;
    ft::Browsing browsing;
    std::shared_ptr<ft::Run> current;
    ThreadGroup runs;  ///< The current run's thread, and those of cancelled runs that are still tidying up.
};

FileTransfer::FileTransfer(FtSink events) : parts_(std::make_unique<Parts>(std::move(events))) {}

// Defined here because deleting `Parts` needs its full definition.
FileTransfer::~FileTransfer() = default;

void FileTransfer::run(FtCmd command) {
    Parts& parts = *parts_;
    match(
        command, [&](FtCmd::Start& start) { parts.start(std::move(start)); },
        [&](FtCmd::Pause) {
            // Before the first start and after a cancel there is no run, and a pause does nothing.
            if (parts.current) parts.current->brake().pause();
        },
        [&](FtCmd::Resume) {
            if (parts.current) parts.current->brake().resume();
        },
        [&](FtCmd::Cancel) { parts.cancel(); },
        [&](FtCmd::BrowseOpen& open) { parts.browsing.open(std::move(open.server)); },
        [&](FtCmd::BrowseList& list) { parts.browsing.list(std::move(list)); },
        [&](FtCmd::BrowseStop stop) { parts.browsing.stop(stop.clear_cache); });
}

std::optional<Bytes> FileTransfer::thumb(const std::string& id, const std::function<void()>& wake) {
    return parts_->browsing.thumb(id, wake);
}

void FileTransfer::shut_down() {
    parts_->browsing.shut_down();
    parts_->cancel();
    parts_->runs.join();
}

}  // namespace kavex::app
