/*
 * Decides when a direct Wi-Fi path to the phone is tried, replaced or given up, and tracks how
 * well it works. A check starts with wifi_check, which asks the phone; its offer arrives in
 * on_wv_where, is parsed by read_offer and goes to the runtime as a Start command. Offers for a
 * call take the same way without being asked for here. The worker's events then update path_,
 * which holds one path at a time, for a call or for a check. Timers end checks that run too long
 * and refresh the flags that change with time alone.
 */
#include "engine/calls/wifi_path.hpp"

#include <algorithm>
#include <array>
#include <expected>
#include <utility>

#include "kavex_base/base64.hpp"
#include "kavex_base/ipv4.hpp"
#include "kavex_base/text.hpp"

#include "engine/calls/calls.hpp"

namespace kavex::engine {
namespace {

constexpr auto check_interval = 40s;
constexpr auto check_offer_wait = 8s;
constexpr auto max_check_time = 30s;
constexpr auto worker_gives_up = 15s;  // on a phone that never answers
constexpr auto carrying_silence = 3s;

constexpr std::array<std::string_view, 4> reach_names{"unknown", "ready", "phone_no_wifi", "no_answer"};

// Pushes to addrs and hotspot together, so that index i means the same address in both; texts that
// don't parse as IPv4 are skipped.
void add_addresses(WifiCmd::Start& offer, const Json& list, bool hotspot) {
    for (const Json& address : list.items()) {
        if (!Ipv4::parse(address.text())) continue;
        offer.addrs.push_back(address.text());
        offer.hotspot.push_back(hotspot);
    }
}

/// Phones send "hot" either as a flag for each address or as further addresses.
void read_hotspots(WifiCmd::Start& offer, const Json& hot) {
    // A single boolean among the items makes the whole list count as flags. An empty list has
    // none, so it is read as addresses and adds nothing.
    if (std::ranges::none_of(hot.items(), [](const Json& item) { return item.as_bool().has_value(); })) {
        add_addresses(offer, hot, true);
        return;
    }
    for (std::size_t i = 0; i < offer.hotspot.size(); ++i) offer.hotspot[i] = hot.at(i) == true;
}

std::optional<ByteArray<8>> read_key(std::string_view text) {
    auto bytes = unb64_standard(trim(text));
    if (!bytes) bytes = unb64(text);
    return bytes ? to_array<8>(*bytes) : std::nullopt;
}

/// The error says what the offer lacks.
std::expected<WifiCmd::Start, std::string_view> read_offer(const Json& message, bool check) {
    // A missing port or one that doesn't fit 16 bits becomes 0, which is refused below.
    const auto port = message["port"].as_int<std::uint16_t>().value_or(0);
    const auto key = read_key(message["key"].text());
    if (port == 0 || !key) return std::unexpected{"usable port or key"};

    WifiCmd::Start offer{.key = *key, .port = port, .check = check};
    add_addresses(offer, message["ip"], false);
    read_hotspots(offer, message["hot"]);
    // Tested only after the hotspots are read, since they may bring the only usable address.
    if (offer.addrs.empty()) return std::unexpected{"address"};
    return offer;
}

}  // namespace

Json WifiPath::view() const {
    return {
        {"wifi", open_for_call()},
        {"carrying", carrying_},
        {"reach", reach_names[std::to_underlying(reach_)]},
        {"checking", checking()},
        {"can_check", bridge_.offers("wvp")},
    };
}

void WifiPath::wifi_check(bool force) {
    if (!channel_.gate_open() || path_ || calls_.live() || !bridge_.offers("wvp")) return;
    // An unforced check within 40 s of the last request is dropped: at 25 s nothing is sent, at 45
    // s the phone is asked again. A forced one skips only this test, not those above.
    if (!force && check_asked_at_ && step_.since(*check_asked_at_) < check_interval) return;
    check_asked_at_ = step_.now();
    channel_.send({{"t", "wv_probe"}});
    step_.changed(View::Link);
}

void WifiPath::on_wv_where(const Json& message) {
    const bool check = message["probe"] == 1;
    if (message["none"] == 1) {
        // Without a probe flag, "none" changes nothing; only the answer to a check settles the
        // reach.
        if (!check) return;
        set_reach(Reach::PhoneNoWifi);
        step_.note("wifi: the SIM phone is on no Wi-Fi");
        return;
    }
    if (!wants_offer(check)) return;

    auto offer = read_offer(message, check);
    if (!offer) {
        step_.note("wifi: an offer with no {}, ignored", offer.error());
    } else if (check || !call_path_stands()) {
        start(std::move(*offer));
    }
}

/// An offer for a call that we don't have may be for the one we had before a restart.
bool WifiPath::wants_offer(bool check) {
    if (calls_.live()) return !check;
    // The order matters: for a check, take_up_call() is not even called, so a check can't take up
    // a call.
    if (check || calls_.take_up_call()) return true;
    step_.note("wifi: an offer outside a call, ignored");
    return false;
}

bool WifiPath::call_path_stands() const {
    if (!path_ || path_->check) return false;
    // A path that has answered once stands even while it is quiet. One that never answered shields
    // itself for 15 s only: a second offer after 10 s is ignored, one after 16 s replaces it.
    return path_->ever_answered || step_.since(path_->started_at) < worker_gives_up;
}

void WifiPath::start(WifiCmd::Start offer) {
    // The old path is stopped before the new Start goes out, as only one is tracked.
    if (path_) step_.emit(WifiCmd::Stop{});
    step_.note("wifi: offer with {} address(es), {}", offer.addrs.size(),
               offer.check ? "a check" : "for the call");
    path_ = PathState{.check = offer.check, .started_at = step_.now()};
    step_.emit(std::move(offer));
    step_.changed(View::Link);
}

void WifiPath::stop_wifi(std::string_view reason) {
    if (!path_) return;
    path_.reset();
    step_.emit(WifiCmd::Stop{});
    step_.note("wifi: stopped ({})", reason);
    step_.changed(View::Link);
}

void WifiPath::on_link_lost() {
    stop_wifi("the link closed");
    reach_ = Reach::Unknown;
}

void WifiPath::on_answered(bool own_hotspot) {
    if (!path_) return;
    path_->answered = true;
    path_->ever_answered = true;
    path_->own_hotspot = own_hotspot;
    set_reach(Reach::Ready);
    step_.note("wifi: the bridge answered{}", own_hotspot ? " (its own hotspot)" : "");
}

void WifiPath::on_quiet() {
    if (!answered()) return;
    // ever_answered stays set, so a later offer doesn't replace a call's path that has merely gone
    // quiet.
    path_->answered = false;
    step_.note("wifi: the path went quiet");
    step_.changed(View::Link);
}

void WifiPath::on_check_done(bool answered) {
    if (!path_ || !path_->check) return;
    // The check is over on the worker's own word, so no Stop is emitted, unlike in stop_wifi.
    path_.reset();
    set_reach(answered ? Reach::Ready : Reach::NoAnswer);
    step_.note("wifi: check done, {}", answered ? "the bridge answered" : "no answer");
}

bool WifiPath::on_audio() {
    if (!path_ || path_->check) return false;
    path_->heard_at = step_.now();
    return true;
}

void WifiPath::expire_check() {
    if (!path_ || !path_->check || step_.since(path_->started_at) <= max_check_time) return;
    stop_wifi("the check took too long");
    set_reach(Reach::NoAnswer);
}

void WifiPath::refresh_flags() {
    // open_for_call() comes first because it also proves that path_ is set before it is
    // dereferenced.
    const bool carrying =
        open_for_call() && path_->heard_at && step_.since(*path_->heard_at) < carrying_silence;
    if (carrying != carrying_ || checking() != checking_) step_.changed(View::Link);
    carrying_ = carrying;
    checking_ = checking();
}

bool WifiPath::checking() const {
    if (path_ && path_->check) return true;
    // A request counts as running until set_reach stamps a result or 8 s pass. Asked at 100 s and
    // settled at 103 s, it ends at 103 s; with no result and no offer it ends at 108 s.
    return check_asked_at_ && reach_at_ < *check_asked_at_ &&
           step_.since(*check_asked_at_) < check_offer_wait;
}

void WifiPath::set_reach(Reach reach) {
    reach_ = reach;
    // Stamped even when the reach stays the same, because checking() takes this time as the sign
    // that a request was settled.
    reach_at_ = step_.now();
    step_.changed(View::Link);
}

}  // namespace kavex::engine
