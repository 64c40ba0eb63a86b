#pragma once

#include <atomic>
#include <thread>

#include "kavex_base/channel.hpp"
#include "kavex_ble/ble.hpp"

#include "connection.hpp"

namespace kavex::ble {

struct Scan {
    std::optional<core::Key> key;
    bool pairing = false;
};
struct Stop {};
struct Disconnect {};

/// A `Control` or an `Audio` is one to write.
using Cmd = std::variant<Scan, Stop, Disconnect, Control, Audio>;

/// The thread "kavex-ble", and all that it owns. Commands and the back end's events share one queue, and
/// wait there while a phone is being connected.
class Worker {
public:
    Worker(EventSink events, std::shared_ptr<Central> central);

    /// From any thread.
    void post(Cmd command) { queue_.send(std::move(command)); }

private:
    using Clock = std::chrono::steady_clock;

    // Events carry the counts of their time, so that those which have waited out their adapter or their
    // connection are not taken for its successor's.
    struct FromAdapter {
        AdapterEvent event;
        std::uint64_t adapter_count = 0;
        std::uint64_t attempt_count = 0;
    };
    struct FromPhone {
        ConnectionEvent event;
        std::uint64_t attempt_count = 0;
    };
    using Message = std::variant<Cmd, FromAdapter, FromPhone>;

    void run(const std::stop_token& stop);
    void on_timer(const std::stop_token& stop);
    void on(Cmd command);
    void on(const FromAdapter& message);
    void on(FromPhone message);

    void open_adapter(const std::stop_token& stop);
    void do_without_adapter(std::string why);
    void on_power(Power power);
    void report_power() const;

    void connect(const std::string& peripheral_id);
    void drop_connection();
    /// Only when a scan is wanted and nobody is connected.
    void start_scan();
    void stop_scan();

    EventSink events_;
    std::shared_ptr<Central> central_;
    Channel<Message> queue_;
    std::uint64_t adapter_count_ = 0;
    std::atomic<std::uint64_t> attempt_count_ = 0;  ///< Finished attempts to connect. The back end reads it.

    std::unique_ptr<Adapter> adapter_;
    std::unique_ptr<Connection> connection_;
    std::optional<Scan> wanted_;
    bool powered_ = false;
    bool scanning_ = false;
    Clock::time_point timer_;  ///< When to try the scan again or, without an adapter, to ask for one.

    std::jthread thread_;
};

}  // namespace kavex::ble
