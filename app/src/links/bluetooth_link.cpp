/*
 * Joins the scan schedule to the Bluetooth driver. A scan request passes through the schedule and
 * starts when it is due, either at once or on a later turn of the loop. Driver events come back
 * through the queue, and to_input turns them into engine inputs on the way. Whether Bluetooth
 * works is told to the pages only when the answer changes.
 */
#include "links/bluetooth_link.hpp"

#include "kavex_base/overloaded.hpp"

#include "logger.hpp"

namespace kavex::app {

using engine::In;

BluetoothLink::BluetoothLink(LinkChoice choice, std::shared_ptr<ble::Central> central, Queue& queue,
                             const EventSink& sink)
    : schedule_(choice), central_(std::move(central)), queue_(queue), sink_(sink) {}

void BluetoothLink::scan(const engine::BleCmd::Scan& scan, const engine::LinkFacts& facts) {
    // A refused scan also ends one that is running or waiting.
    if (!schedule_.request(scan, facts, Clock::now())) return stop();
    scan_when_due(Clock::now());
    // While the scan still waits for its start, Bluetooth is not yet wanted, and an older error
    // would mislead.
    if (!schedule_.in_use()) report(std::nullopt);
}

void BluetoothLink::scan_when_due(Instant now) {
    // Must be read before take_due, which sets it; otherwise the log line would never be written.
    const bool was_in_use = schedule_.in_use();
    const auto scan = schedule_.take_due(now);
    if (!scan) return;
    if (!was_in_use) logger.info("link: looking over Bluetooth too");
    // Created at the first due scan and kept after a stop, so later scans use the same object. Its
    // callback holds the queue and not this link.
    if (!ble_) ble_.emplace([&queue = queue_](ble::Event event) { queue.post(std::move(event)); }, central_);
    ble_->scan(scan->key, scan->pairing);
}

void BluetoothLink::disconnect() {
    if (ble_) ble_->disconnect();
}

void BluetoothLink::stop() {
    // The schedule is cleared first, so a waiting scan can't start again on the next turn.
    schedule_.stop();
    if (ble_) ble_->stop();
    report(std::nullopt);
}

void BluetoothLink::write_control(Bytes frame) {
    if (ble_) ble_->write_control(std::move(frame));
}

void BluetoothLink::write_audio(Bytes packet) {
    if (ble_) ble_->write_audio(std::move(packet));
}

In BluetoothLink::to_input(ble::Event event) {
    return match(
        event,
        [this](ble::Connected connected) -> In {
            report(std::nullopt);
            return In::Connected{connected.value_size};
        },
        [](ble::Disconnected) -> In { return In::Closed{}; },
        [](ble::Control& control) -> In { return In::Control{std::move(control.frame)}; },
        [](ble::Audio& audio) -> In { return In::Audio{std::move(audio.packet)}; },
        [this](ble::Ready) -> In {
            report(std::nullopt);
            return In::Tick{};
        },
        [this](ble::Unavailable& unavailable) -> In {
            logger.warn("bluetooth unavailable: {}", unavailable.why);
            // The reason is logged in any case, but the pages hear of it only while a scan is in
            // use. The engine gets a plain tick.
            if (schedule_.in_use()) report(std::move(unavailable.why));
            return In::Tick{};
        });
}

void BluetoothLink::report(std::optional<std::string> error) {
    // The same error twice in a row makes one event. Since error_ starts empty, a first report
    // without an error makes none.
    if (error == error_) return;
    error_ = std::move(error);
    sink_({{"ev", "bluetooth"}, {"ok", !error_}, {"why", error_.value_or("")}});
}

}  // namespace kavex::app
