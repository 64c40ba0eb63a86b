#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "kavex_base/log.hpp"
#include "kavex_ble/ble.hpp"

namespace kavex::ble {

inline constexpr Logger logger{"kavex_ble"};

/// A connected phone, with the thread that writes to it. Dropping it disconnects.
class Connection {
public:
    /// Connects and subscribes. Null, with the reason in the log, when the peripheral is of no use.
    [[nodiscard]] static std::unique_ptr<Connection> open(Adapter& adapter, const std::string& peripheral_id,
                                                          ConnectionSink sink);

    explicit Connection(std::unique_ptr<Peripheral> peripheral) : peripheral_(std::move(peripheral)) {}
    ~Connection();

    [[nodiscard]] std::size_t value_size() const { return value_size_; }

    /// Nothing when the notification is of another characteristic than our two.
    [[nodiscard]] std::optional<Event> event_for(Notification notification) const;

    void write(Control control);
    void write(Audio audio);

private:
    [[nodiscard]] bool subscribe();
    void run_writer(const std::stop_token& stop);
    /// Waits for something to write. Nothing once the writer is to stop.
    std::optional<std::variant<Control, Audio>> next_write(const std::stop_token& stop);

    std::unique_ptr<Peripheral> peripheral_;
    Characteristic control_;
    std::optional<Characteristic> audio_;
    std::size_t value_size_ = 0;

    std::mutex mutex_;  ///< Guards what waits to be written.
    std::condition_variable_any queued_;
    std::deque<Control> frames_;
    std::optional<Audio> newest_packet_;
    std::size_t replaced_packets_ = 0;

    std::optional<std::jthread> writer_;
};

}  // namespace kavex::ble
