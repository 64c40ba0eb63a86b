#include "engine/link/gate.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kavex::engine {
namespace {

constexpr std::size_t max_held = 50;
constexpr auto max_wait = 15s;

bool passes_at_once(std::string_view type) {
    static constexpr auto types = std::to_array<std::string_view>({
        "service",      "status",    "device",     "unpaired", "restart",    "ping",        "pong",
        "ack",          "lan_net",   "peers",      "end",      "hangup",     "call_failed", "sms_status",
        "contacts_err", "calls_err", "smslog_err", "adb_qr",   "adb_qr_end", "lg_ask",      "lg_ok",
        "lg_no",        "lg_ack",    "lg_wait",    "lg_go",    "lg_done",    "lg_stop",     "lg_an",
    });
    return std::ranges::find(types, type) != types.end();
}

}  // namespace

void Gate::on_secure(const Json& message) {
    const std::string& type = message["t"].text();
    if (type == "end" || type == "call_failed") attach_to_held_ring(message);

    if (channel_.gate_open() || passes_at_once(type)) {
        hub_.dispatch(message);
    } else if (!channel_.serving().has_value() && early_.size() < max_held) {
        early_.push_back({.message = message, .arrived_at = step_.now()});
    }
}

// The end of a call overtakes its ring here. Replayed alone, the ring would never stop; followed by its
// end, it leaves a missed call.
void Gate::attach_to_held_ring(const Json& ending) {
    const auto is_its_ring = [&](const Held& held) {
        return held.message["t"].text() == "ring" && held.message["id"].text() == ending["id"].text();
    };
    const auto last = std::find_if(early_.rbegin(), early_.rend(), is_its_ring);
    if (last == early_.rend()) return;
    if (!last->ending) last->ending = ending;
    std::erase_if(early_, [&](const Held& held) { return is_its_ring(held) && !held.ending; });
}

void Gate::on_service(const Json& message) {
    channel_.set_serving(message["ok"].as_bool());
    if (channel_.gate_open()) {
        open();
    } else if (channel_.serving().has_value()) {
        early_.clear();
    }
    step_.changed(View::Link);
}

void Gate::open() {
    drop_stale();
    const std::vector<Held> waited = std::exchange(early_, {});
    step_.note("gate: open");
    hub_.gate_opened();
    for (const Held& held : waited) {
        hub_.dispatch(held.message);
        if (held.ending) hub_.dispatch(*held.ending);
    }
}

void Gate::drop_stale() {
    std::erase_if(early_, [this](const Held& held) { return step_.since(held.arrived_at) >= max_wait; });
}

}  // namespace kavex::engine
