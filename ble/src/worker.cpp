/*
 * Runs the link as one loop on one thread: commands, adapter events and phone events come through
 * the queue and are handled in turn, while a timer opens a missing adapter or retries a scan.
 * Threads of the back end only stamp events and queue them, so the adapter, the connection and the
 * flags need no lock. A wanted advertisement leads to `connect`; a lost phone leads through
 * `drop_connection` back to `start_scan`.
 */
#include "worker.hpp"

#include <algorithm>

#include "kavex_base/overloaded.hpp"
#include "kavex_base/thread.hpp"
#include "kavex_core/pair.hpp"

namespace kavex::ble {
namespace {

constexpr std::string_view service_uuid = "7e1a0001-5b8f-4c2a-9d3e-2f6a1b0c9d01";
constexpr std::uint16_t tag_company = 0xFFFF;

constexpr Duration scan_retry = 2s;
constexpr Duration adapter_retry = 5s;

// The service must be listed even when pairing. Otherwise both a key and a tag are needed, so a
// `Scan` with neither key nor pairing matches nobody.
bool is_wanted(const Advertisement& heard, const Scan& wanted) {
    if (std::ranges::find(heard.services, service_uuid) == heard.services.end()) return false;
    if (wanted.pairing) return true;
    const auto tag = heard.manufacturer_data.find(tag_company);
    return wanted.key && tag != heard.manufacturer_data.end() &&
           core::is_our_adv_tag(*wanted.key, tag->second);
}

std::string_view name_of(Power power) {
    if (power == Power::Unknown) return "Unknown";
    return power == Power::On ? "PoweredOn" : "PoweredOff";
}

}  // namespace

Worker::Worker(EventSink events, std::shared_ptr<Central> central)
    : events_(std::move(events)),
      central_(std::move(central)),
      thread_(start_thread("kavex-ble", "the Bluetooth thread", std::bind_front(&Worker::run, this))) {}

void Worker::run(const std::stop_token& stop) {
    const std::stop_callback wake{stop, [this] { queue_.close(); }};
    while (!stop.stop_requested()) {
        // `timer_` starts at the clock's epoch, so the first pass asks for an adapter at once.
        if (Clock::now() >= timer_) on_timer(stop);
        if (auto message = queue_.receive_until(timer_)) {
            std::visit([this](auto& which) { on(std::move(which)); }, *message);
        }
    }
    connection_.reset();
    adapter_.reset();
}

void Worker::on_timer(const std::stop_token& stop) {
    // Set before the adapter is tried, because `do_without_adapter` may put it off to 5 s and must
    // have the last word.
    timer_ = Clock::now() + scan_retry;
    if (!adapter_) open_adapter(stop);
    if (powered_ && !scanning_) start_scan();
}

void Worker::on(Cmd command) {
    match(
        command,
        [this](Scan scan) {
            wanted_ = scan;
            if (adapter_ && !powered_) report_power();
            start_scan();
        },
        [this](Stop) {
            wanted_.reset();
            stop_scan();
            drop_connection();
        },
        [this](Disconnect) {
            drop_connection();
            start_scan();
        },
        [this](auto& to_write) {
            if (connection_) connection_->write(std::move(to_write));
        });
    // Somebody wants Bluetooth: worth a look whether an adapter has come.
    if (!adapter_) timer_ = Clock::now();
}

void Worker::on(const FromAdapter& message) {
    if (!adapter_ || message.adapter_count != adapter_count_) return;
    match(
        message.event,
        [&](const Advertisement& heard) {
            // What piled up during a failed attempt would otherwise start one more attempt each.
            const bool fresh = message.attempt_count == attempt_count_;
            if (fresh && !connection_ && wanted_ && is_wanted(heard, *wanted_)) connect(heard.peripheral_id);
        },
        [this](Power power) { on_power(power); },
        [this](const AdapterLost& lost) { do_without_adapter(lost.why); });
}

void Worker::on(FromPhone message) {
    if (!connection_ || message.attempt_count != attempt_count_) return;
    match(
        message.event,
        [this](Notification& notification) {
            if (auto event = connection_->event_for(std::move(notification))) events_(std::move(*event));
        },
        [this](ConnectionLost) {
            drop_connection();
            start_scan();
        });
}

void Worker::open_adapter(const std::stop_token& stop) {
    // Events sent while `first_adapter` still runs wait in the queue, and are looked at only after
    // `adapter_` has been set.
    const auto sink = [this, count = ++adapter_count_](AdapterEvent event) {
        queue_.send(
            FromAdapter{.event = std::move(event), .adapter_count = count, .attempt_count = attempt_count_});
    };
    auto adapter = central_->first_adapter(sink, stop);
    if (stop.stop_requested()) return;
    if (!adapter || !*adapter) return do_without_adapter(adapter ? "no Bluetooth adapter" : adapter.error());
    adapter_ = std::move(*adapter);
    // An unknown state counts as on here, whereas `on_power` ignores one and keeps what it knew.
    powered_ = adapter_->power() != Power::Off;
    report_power();
}

void Worker::do_without_adapter(std::string why) {
    drop_connection();
    adapter_.reset();
    // `wanted_` stays, so the scan resumes once an adapter is back.
    powered_ = scanning_ = false;
    events_(Unavailable{std::move(why)});
    timer_ = Clock::now() + adapter_retry;
}

void Worker::on_power(Power power) {
    logger.info("bluetooth adapter: {}", name_of(power));
    if (power == Power::Unknown) return;
    powered_ = power == Power::On;
    if (!powered_) {
        scanning_ = false;
        drop_connection();
    }
    report_power();
    if (powered_) start_scan();
}

void Worker::report_power() const {
    events_(powered_ ? Event{Ready{}} : Event{Unavailable{"Bluetooth is off"}});
}

void Worker::connect(const std::string& peripheral_id) {
    stop_scan();
    // The count goes up only after `open`, so the sink takes the next value. With 4 finished
    // attempts it stamps 5, and notifications that arrive during `open` match once the count is 5.
    // Advertisements from that time carry 4 and are ignored.
    const auto sink = [this, count = attempt_count_ + 1](ConnectionEvent event) {
        queue_.send(FromPhone{.event = std::move(event), .attempt_count = count});
    };
    connection_ = Connection::open(*adapter_, peripheral_id, sink);
    ++attempt_count_;
    if (connection_) events_(Connected{connection_->value_size()});
    // Does nothing after a success; after a failure it takes up the scan that was stopped above.
    start_scan();
}

void Worker::drop_connection() {
    // Without a connection no event is sent, so a `Disconnected` always follows a `Connected`.
    if (!connection_) return;
    connection_.reset();
    events_(Disconnected{});
}

void Worker::start_scan() {
    if (!adapter_ || !wanted_ || connection_) return;
    if (const auto started = adapter_->start_scan(service_uuid)) {
        scanning_ = true;
    } else {
        // If `scanning_` was false it stays so, and `on_timer` tries again within about 2 s while
        // the adapter is on.
        logger.warn("scan did not start: {}", started.error());
    }
}

void Worker::stop_scan() {
    // `scanning_` is set only with an adapter present and cleared when that goes, so `adapter_` is
    // not null here.
    if (std::exchange(scanning_, false)) adapter_->stop_scan();
}

}  // namespace kavex::ble
