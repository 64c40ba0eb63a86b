/*
 * Opens the link to one phone and writes to it from a thread of its own. Opening connects, finds
 * the characteristics and subscribes before the writer starts, so the writer meets settled fields.
 * The `write` overloads only queue under the mutex; the writer takes one item at a time, frames
 * first, and does the blocking write with the lock released. What the phone sends goes to the
 * sink, and the sink's owner has `event_for` sort it.
 */
#include "connection.hpp"

#include <algorithm>

#include "kavex_base/overloaded.hpp"
#include "kavex_base/thread.hpp"

namespace kavex::ble {
namespace {

constexpr std::string_view control_uuid = "7e1a0002-5b8f-4c2a-9d3e-2f6a1b0c9d01";
constexpr std::string_view audio_uuid = "7e1a0003-5b8f-4c2a-9d3e-2f6a1b0c9d01";

constexpr Duration connect_limit = 10s;
constexpr Duration discover_limit = 8s;
constexpr Duration disconnect_limit = 3s;

/// Dropping a few packets now and then is normal, and not worth a line in the log.
constexpr std::size_t unremarkable_drops = 3;

// An MTU of 0 or 23 gives 182, 247 gives 244, and 517 gives 512, since 514 would exceed the
// largest attribute. The early return also keeps the subtraction from wrapping below zero.
std::size_t value_size_for(std::size_t mtu) {
    constexpr std::size_t unnegotiated_mtu = 23;
    constexpr std::size_t usual_size = 182;
    constexpr std::size_t write_header = 3;
    constexpr std::size_t largest_attribute = 512;
    // Systems report the protocol's default when they don't tell; no phone really stays with it.
    if (mtu <= unnegotiated_mtu) return usual_size;
    return std::min(mtu - write_header, largest_attribute);
}

bool succeeded(const auto& result, std::string_view step) {
    if (!result) logger.warn("connect: {} failed: {}", step, result.error());
    return result.has_value();
}

std::optional<Characteristic> find(const std::vector<Characteristic>& all, std::string_view uuid) {
    const auto found = std::ranges::find(all, uuid, &Characteristic::uuid);
    return found != all.end() ? std::optional{*found} : std::nullopt;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(Adapter& adapter, const std::string& peripheral_id,
                                             ConnectionSink sink) {
    auto peripheral = adapter.connect(peripheral_id, connect_limit, std::move(sink));
    if (!succeeded(peripheral, "connect")) return nullptr;
    // From here on the destructor disconnects, so the early returns below also let go of the
    // phone.
    auto connection = std::make_unique<Connection>(std::move(*peripheral));
    if (!connection->subscribe()) return nullptr;

    connection->writer_ =
        try_start_thread("kavex-ble-tx", std::bind_front(&Connection::run_writer, &*connection));
    if (!connection->writer_) return nullptr;

    const std::size_t mtu = connection->peripheral_->mtu();
    connection->value_size_ = value_size_for(mtu);
    logger.info("connected: mtu {}, value size {}", mtu, connection->value_size_);
    return connection;
}

Connection::~Connection() {
    // The writer is stopped and joined first, since it may still be inside `peripheral_->write`.
    // Frames still queued are lost.
    writer_.reset();
    peripheral_->disconnect(disconnect_limit);
}

bool Connection::subscribe() {
    const auto characteristics = peripheral_->discover(discover_limit);
    if (!succeeded(characteristics, "discover")) return false;

    const auto control = find(*characteristics, control_uuid);
    if (!control) {
        logger.warn("connect: the control characteristic is missing");
        return false;
    }
    control_ = *control;
    if (!succeeded(peripheral_->subscribe(control_), "subscribe control")) return false;

    audio_ = find(*characteristics, audio_uuid);
    if (audio_) {
        // The result matters only for the log: without audio notifications the link still carries
        // control frames, and audio writes are still tried.
        succeeded(peripheral_->subscribe(*audio_), "subscribe audio (a warning only)");
    } else {
        logger.warn("connect: the audio characteristic is missing");
    }
    return true;
}

std::optional<Event> Connection::event_for(Notification notification) const {
    if (notification.characteristic_id == control_.id) return Control{std::move(notification.value)};
    if (audio_ && notification.characteristic_id == audio_->id) return Audio{std::move(notification.value)};
    return std::nullopt;
}

void Connection::write(Control control) {
    const std::lock_guard lock{mutex_};
    frames_.push_back(std::move(control));
    queued_.notify_one();
}

void Connection::write(Audio audio) {
    // Read without the lock: `audio_` is set before the writer starts and then stays as it is.
    if (!audio_) return;
    const std::lock_guard lock{mutex_};
    if (newest_packet_) ++replaced_packets_;
    newest_packet_ = std::move(audio);
    queued_.notify_one();
}

std::optional<std::variant<Control, Audio>> Connection::next_write(const std::stop_token& stop) {
    std::unique_lock lock{mutex_};
    queued_.wait(lock, stop, [this] { return !frames_.empty() || newest_packet_; });
    // A stop also ends the wait, perhaps with nothing queued, and it wins over frames that are
    // still waiting.
    if (stop.stop_requested()) return std::nullopt;
    if (!frames_.empty()) {
        Control control = std::move(frames_.front());
        frames_.pop_front();
        return control;
    }
    // The count covers the time since the last packet was taken. If five packets come while one
    // frame is being written, four are replaced and the line is logged; four packets make three,
    // which stays quiet.
    if (const auto dropped = std::exchange(replaced_packets_, 0); dropped > unremarkable_drops) {
        logger.debug("voice: dropped {} old packets", dropped);
    }
    // With no frame left, the condition of the wait means that a packet is there.
    return *std::exchange(newest_packet_, std::nullopt);
}

void Connection::run_writer(const std::stop_token& stop) {
    while (const auto next = next_write(stop)) {
        match(
            *next,
            [&](const Control& control) {
                const auto written = peripheral_->write(control_, control.frame, Write::WithResponse, stop);
                if (!written) logger.warn("control write failed: {}", written.error());
            },
            [&](const Audio& audio) {
                const auto kind =
                    audio_->writable_without_response ? Write::WithoutResponse : Write::WithResponse;
                const auto written = peripheral_->write(*audio_, audio.packet, kind, stop);
                if (!written) logger.debug("audio write failed: {}", written.error());
            });
    }
}

}  // namespace kavex::ble
