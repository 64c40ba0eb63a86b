/*
 * Decides whether a Bluetooth scan may run and how long the local network gets to find the phone
 * first. A request leaves a pending scan with a due time, and take_due hands it out once and marks
 * Bluetooth as in use.
 */
#include "links/scan_schedule.hpp"

#include <utility>

#include "kavex_base/text.hpp"

namespace kavex::app {

namespace {

using engine::PairingStage;

constexpr Duration head_start = 3s;
constexpr Duration head_start_with_known_place = 8s;

bool goes_alongside_lan(const engine::LinkFacts& facts) {
    // A typed code rules Bluetooth out; an offer allows it only if it holds no addresses to try.
    if (facts.pairing == PairingStage::TypedCode) return false;
    if (facts.pairing == PairingStage::Offer) return facts.offer_addresses == 0;
    return facts.paired && facts.paired_over_ble == true;
}

Duration lan_head_start(const engine::LinkFacts& facts) {
    if (facts.pairing == PairingStage::Offer || facts.lan_failures > 0) return 0s;
    return facts.knows_lan_place ? head_start_with_known_place : head_start;
}

}  // namespace

LinkChoice LinkChoice::from_setting(std::string_view setting) {
    const std::string word = to_ascii_lower(setting);
    // "BLE" turns the local network off and leaves Bluetooth on.
    return {.lan = word != "ble", .ble = word != "lan"};
}

bool ScanSchedule::request(const Scan& scan, const engine::LinkFacts& facts, Instant now) {
    if (!choice_.ble || (choice_.lan && !goes_alongside_lan(facts))) return false;
    Instant due = now;
    // With a known place, a request at 0 s is due at 8 s; one at 5 s replaces the scan but stays
    // due at 8 s.
    if (choice_.lan && !in_use_ && !scan.pairing) {
        // Asking again does not put the start off.
        due = pending_ ? pending_->due : now + lan_head_start(facts);
    }
    pending_ = Pending{scan, due};
    return true;
}

std::optional<ScanSchedule::Scan> ScanSchedule::take_due(Instant now) {
    if (!pending_ || now < pending_->due) return std::nullopt;
    in_use_ = true;
    return std::exchange(pending_, std::nullopt)->scan;
}

void ScanSchedule::stop() {
    pending_.reset();
    in_use_ = false;
}

}  // namespace kavex::app
