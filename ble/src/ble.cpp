/*
 * Turns scans, writes and drops into messages on the worker's queue.
 */
#include "kavex_ble/ble.hpp"

#include "worker.hpp"

namespace kavex::ble {

Ble::Ble(EventSink events, std::shared_ptr<Central> central)
    : worker_(std::make_unique<Worker>(std::move(events), std::move(central))) {}

// Defined here because the header only declares `Worker`, and `unique_ptr` needs the full type to
// delete it.
Ble::~Ble() = default;

void Ble::scan(std::optional<core::Key> key, bool pairing) {
    worker_->post(Scan{.key = key, .pairing = pairing});
}

void Ble::write_control(Bytes frame) {
    worker_->post(Control{std::move(frame)});
}

void Ble::write_audio(Bytes packet) {
    worker_->post(Audio{std::move(packet)});
}

void Ble::disconnect() {
    worker_->post(Disconnect{});
}

void Ble::stop() {
    worker_->post(Stop{});
}

}  // namespace kavex::ble
