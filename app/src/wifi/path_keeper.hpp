#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "kavex_base/socket.hpp"
#include "kavex_core/wifi.hpp"
#include "kavex_engine/in.hpp"
#include "kavex_engine/out.hpp"

namespace kavex::app {

/// The rules of one Wi-Fi path: greets the phone's addresses until one answers, keeps that one alive
/// and judges its quality. It has no socket and no clock; times count from the path's start.
class PathKeeper {
public:
    using Send = std::function<void(ByteView datagram, SocketAddress to)>;
    using Report = std::function<void(engine::WifiIn)>;

    struct Target {
        SocketAddress address;
        bool hotspot = false;
    };

    /// Those of the offered addresses that are IPv4 addresses.
    static std::vector<Target> targets_of(const engine::WifiCmd::Start& offer);

    PathKeeper(const engine::WifiCmd::Start& offer, Send send, Report report);

    /// Due at least every 40 ms.
    void on_time(Duration now);
    void on_datagram(ByteView datagram, SocketAddress sender, Duration now);

    /// The address that answered, while it has not gone quiet.
    [[nodiscard]] std::optional<SocketAddress> peer() const { return current_; }
    [[nodiscard]] bool ended() const { return ended_; }

private:
    void give_up();
    void greet(Duration now);
    void on_reply(SocketAddress sender, Duration now);
    void on_audio(ByteView packet, Duration now);
    void go_quiet();
    void close_window(Duration now);

    std::vector<Target> targets_;
    core::wifi::Token token_;
    bool check_;
    Send send_;
    Report report_;

    bool answered_ = false;  ///< Ever.
    bool ended_ = false;
    std::optional<SocketAddress> current_;
    std::optional<Duration> last_hello_;
    std::uint32_t hello_rounds_ = 0;
    Duration last_heard_{};
    Duration next_window_{};
    std::optional<bool> good_;  ///< The verdict on the last window, which the hellos carry.
    core::wifi::PathMeter meter_;
};

}  // namespace kavex::app
