#include "engine/link/link.hpp"

#include <array>
#include <utility>

#include "kavex_core/labels.hpp"
#include "kavex_core/pair.hpp"
#include "kavex_core/wire.hpp"

namespace kavex::engine {
namespace {

constexpr auto session_wait = 12s;
constexpr auto farewell_time = 600ms;  // for "unpaired" to get out before the link is closed

template <typename... Cases>
bool is_one_of(const auto& variant) {
    return (std::holds_alternative<Cases>(variant) || ...);
}

}  // namespace

std::string_view name_of(Phase phase) {
    static constexpr std::array<std::string_view, 4> names{"Unpaired", "Searching", "Connected", "Secure"};
    return names[std::to_underlying(phase)];
}

Phase Link::phase() const {
    if (channel_.secure()) return Phase::Secure;
    if (channel_.link_up()) return Phase::Connected;
    return step_.paired() || pairing() ? Phase::Searching : Phase::Unpaired;
}

bool Link::pairing() const {
    const PairingStage stage = hub_.pairing_stage();
    return stage == PairingStage::Offer || stage == PairingStage::TypedCode;
}

bool Link::turns_away(const In& input) {
    if (!channel_.link_up()) return false;
    if (channel_.over_lan()) {
        if (is_one_of<In::Connected>(input)) {
            step_.note("link: Bluetooth came too late, Wi-Fi has it");
            step_.emit(BleCmd::Stop{});
        }
        return is_one_of<In::Connected, In::Closed, In::Control, In::Audio>(input);
    }

    const auto* event = std::get_if<In::Lan>(&input);
    if (!event) return false;
    if (is_one_of<LanIn::Connected>(*event)) {
        step_.note("link: Wi-Fi came too late, Bluetooth has it");
        step_.emit(LanCmd::Stop{});
    }
    return !is_one_of<LanIn::Note>(*event);
}

void Link::search() {
    const auto phone = phone_key(step_.saved());
    if (!phone) {
        step_.emit(BleCmd::Stop{});
        step_.emit(LanCmd::Stop{});
        return;
    }
    const auto key = core::adv_key(identity_.key, *phone);
    step_.emit(BleCmd::Scan{.key = key});
    lan_.search(key);
}

bool Link::on_connected(Medium medium, std::size_t value_size) {
    const bool too_small = value_size < core::min_value_size;
    if (too_small) step_.note("link: value size {} is too small, closing", value_size);
    // A typed code works over the local network only.
    if (too_small || hub_.pairing_stage() == PairingStage::TypedCode) {
        step_.emit(BleCmd::Disconnect{});
        return false;
    }
    step_.emit(LanCmd::Stop{});
    come_up(medium, value_size);
    return true;
}

void Link::on_lan_connected(const LanIn::Connected& connection) {
    // The search for a typed code has stopped Bluetooth already.
    if (hub_.pairing_stage() != PairingStage::TypedCode) step_.emit(BleCmd::Stop{});
    lan_.on_connected(connection);
    come_up(Medium::Lan, std::nullopt);
}

void Link::come_up(Medium medium, std::optional<std::size_t> value_size) {
    channel_.come_up(medium, value_size);
    await_session();
    step_.changed(View::Link);
}

void Link::await_session() {
    connected_at_ = step_.now();
    overdue_ = false;
}

void Link::disconnect_link() {
    step_.emit(channel_.over_lan() ? Out{LanCmd::Disconnect{}} : Out{BleCmd::Disconnect{}});
}

void Link::on_disconnected(std::string_view reason) {
    const auto was = channel_.medium();
    if (was == Medium::Lan) lan_.fail_if_unproven();
    channel_.go_down();
    hub_.link_lost(was);
    if (was) step_.note("link: gone ({})", reason);
    hub_.want_scan();
    step_.changed(View::Link);
}

bool Link::relay_wanted() const {
    return step_.saved().internet && step_.paired() && hub_.pairing_stage() == PairingStage::None &&
           !forget_pending() && !channel_.link_up();
}

std::optional<RelayCredentials> Link::internet_credentials() const {
    if (!relay_wanted()) return std::nullopt;
    const auto secret = identity_.key.ecdh(phone_key(step_.saved()).value_or(Bytes{}));
    if (!secret) return std::nullopt;
    return RelayCredentials{.room = b64(core::hmac(*secret, core::labels::relay_room)),
                            .authorisation = b64(core::hmac(*secret, core::labels::relay_auth))};
}

bool Link::set_internet(bool on) {
    if (!step_.paired() || pairing()) return false;
    step_.saved().internet = on;
    if (!on && channel_.over_relay()) on_disconnected("internet disabled");
    step_.save_now();
    step_.changed(View::Link);
    return true;
}

void Link::unpair() {
    if (!channel_.secure()) {
        hub_.forget();
        return;
    }
    channel_.send({{"t", "unpaired"}});
    forget_at_ = step_.in(farewell_time);
}

void Link::forget() {
    forget_at_.reset();
    lan_.start_afresh();
    lan_.drop_diagnosis();
    const auto was = channel_.medium();
    channel_.go_down();
    hub_.link_lost(was);
}

void Link::search_again() {
    if (!channel_.link_up() && !pairing() && lan_.wake()) hub_.want_scan();
}

void Link::close_if_not_secure() {
    if (phase() != Phase::Connected || hub_.pairing_stage() != PairingStage::None) return;
    if (step_.since(connected_at_) <= session_wait) return;

    step_.note("link: not secure after 12 s, closing");
    disconnect_link();
    connected_at_ = step_.now();
    // A link that was stopped drops its connection without a word, so the second time we wait no more.
    if (std::exchange(overdue_, true)) on_disconnected("link closed");
}

void Link::forget_when_due() {
    if (step_.reached(forget_at_)) hub_.forget();
}

}  // namespace kavex::engine
