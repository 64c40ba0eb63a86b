#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kavex_base/bytes.hpp"
#include "kavex_engine/ft.hpp"

namespace kavex::app {

/// Called from several threads at once, sometimes from within `FileTransfer::run`. It must not wait.
using FtSink = std::function<void(engine::FtIn)>;

/// Moves files to and from the phone's file server and browses it, as the engine commands.
class FileTransfer {
public:
    explicit FileTransfer(FtSink events);
    /// Shuts down. No `thumb` may be under way any more.
    ~FileTransfer();

    /// For the runtime's thread. Never waits for the network or the disk.
    void run(engine::FtCmd command);

    /// An item's small picture, from the cache or the phone; empty when the phone has none for it. For any
    /// thread that can wait: without a browse session it calls `wake`, which is to post "browse_wake", and
    /// waits up to 12 s for one.
    [[nodiscard]] std::optional<Bytes> thumb(const std::string& id, const std::function<void()>& wake);

    /// For quitting, on the runtime's thread or after its end: cancels the run, waits until its part files
    /// are gone, and makes every `thumb`, waiting or later, give up at once.
    void shut_down();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kavex::app
