#pragma once

#include <atomic>
#include <thread>

#include "kavex_base/channel.hpp"
#include "kavex_base/socket.hpp"
#include "kavex_lan/lan.hpp"

#include "backlog.hpp"

namespace kavex::lan {

/// One connection of length-prefixed frames, with a thread for each direction. Dropping it closes it and
/// joins them, so nothing more is reported afterwards.
class Connection {
public:
    /// Both are called on the reader's thread.
    struct Reports {
        std::function<void(Frame)> frame;
        std::function<void(std::string reason)> ended;
    };

    /// Without threads for it, the connection ends at once.
    Connection(TcpStream stream, SilenceLimits silence, std::shared_ptr<Backlog> backlog, Reports reports);
    ~Connection();

    void write(Bytes frame) { outgoing_.send(std::move(frame)); }

    [[nodiscard]] bool verified() const { return verified_; }
    void set_verified(bool verified) { verified_ = verified; }

private:
    /// Gives the reason why it stopped.
    std::string read_frames(const std::stop_token& stop);
    void write_frames();

    TcpStream stream_;
    SilenceLimits silence_;
    std::shared_ptr<Backlog> backlog_;
    Reports reports_;
    std::atomic<bool> verified_ = false;
    Channel<Bytes> outgoing_;
    std::optional<std::jthread> writer_;
    std::optional<std::jthread> reader_;
};

}  // namespace kavex::lan
