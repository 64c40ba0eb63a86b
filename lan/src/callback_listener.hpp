#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "kavex_base/socket.hpp"

namespace kavex::lan {

/// Takes the phone's own calls, for networks on which it can reach us but we can't find it.
class CallbackListener {
public:
    /// `on_call` runs on the listener's thread, and only for callers with a private address.
    explicit CallbackListener(std::function<void(TcpListener::Caller)> on_call);

    /// 0 when nothing listens; the link then does without.
    [[nodiscard]] std::uint16_t port() const { return thread_ ? socket_->port() : 0; }

private:
    void run(const std::stop_token& stop) const;

    std::function<void(TcpListener::Caller)> on_call_;
    IoResult<TcpListener> socket_;
    std::optional<std::jthread> thread_;
};

}  // namespace kavex::lan
