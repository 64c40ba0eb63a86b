#pragma once

#include <optional>
#include <string>

#include "kavex_app/runtime.hpp"

#include "links/scan_schedule.hpp"
#include "queue.hpp"

namespace kavex::app {

/// The Bluetooth link as the runtime thread sees it: started only when the first scan is due, and with
/// its troubles told to the pages. What is asked of it before then is dropped.
class BluetoothLink {
public:
    BluetoothLink(LinkChoice choice, std::shared_ptr<ble::Central> central, Queue& queue,
                  const EventSink& sink);

    void scan(const engine::BleCmd::Scan& scan, const engine::LinkFacts& facts);
    void scan_when_due(Instant now);
    void disconnect();
    void stop();

    void write_control(Bytes frame);
    void write_audio(Bytes packet);

    [[nodiscard]] engine::In to_input(ble::Event event);

    /// Why Bluetooth is unavailable while it is wanted; else empty.
    [[nodiscard]] std::string error() const { return error_.value_or(""); }

private:
    void report(std::optional<std::string> error);

    ScanSchedule schedule_;
    std::shared_ptr<ble::Central> central_;
    Queue& queue_;
    const EventSink& sink_;
    std::optional<std::string> error_;
    std::optional<ble::Ble> ble_;
};

}  // namespace kavex::app
