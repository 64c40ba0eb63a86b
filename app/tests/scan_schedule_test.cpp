/*
 * Checks when Bluetooth may start beside the LAN, given the transport setting and what is known
 * about the link. request() tells whether a start is planned at all, and take_due() tells when its
 * moment has come. Time is passed in, so nothing waits.
 */
#include "links/scan_schedule.hpp"

#include <gtest/gtest.h>

namespace kavex::app {
namespace {

using engine::LinkFacts;
using enum engine::PairingStage;

constexpr LinkFacts known_phone{.paired = true, .paired_over_ble = true, .knows_lan_place = true};
constexpr int never = -1;

/// In whole seconds from the epoch.
int start_of(ScanSchedule& schedule) {
    for (int second = 0; second < 60; ++second) {
        if (schedule.take_due(Instant{} + second * 1s)) return second;
    }
    return never;
}

TEST(ScanSchedule, TheSettingAndTheFactsDecideWhenBluetoothJoins) {
    struct Case {
        std::string_view setting;
        LinkFacts facts;
        int start;
    };
    // A phone with a known LAN place gives the LAN 8 s, one without it 3 s, and a failed LAN try
    // ends the wait. Capitals in the setting do not matter, but "ble " with its space counts as no
    // setting. An offer alone starts at once; one with an address, or a typed code, never does.
    const std::vector<Case> cases{
        {"", known_phone, 8},
        {"ble ", known_phone, 8},
        {"LAN", known_phone, never},
        {"Ble", {.paired = true, .knows_lan_place = true}, 0},
        {"", {.paired = true, .paired_over_ble = true}, 3},
        {"", {.paired = true, .paired_over_ble = true, .lan_failures = 1}, 0},
        {"", {.paired = true, .paired_over_ble = false}, never},
        {"", {.paired = true}, never},
        {"", {.pairing = Offer}, 0},
        {"", {.paired = true, .paired_over_ble = true, .pairing = Offer, .offer_addresses = 1}, never},
        {"", {.paired = true, .paired_over_ble = true, .pairing = TypedCode}, never},
    };
    for (const Case& each : cases) {
        ScanSchedule schedule{LinkChoice::from_setting(each.setting)};
        EXPECT_EQ(schedule.request({}, each.facts, Instant{}), each.start != never);
        EXPECT_EQ(start_of(schedule), each.start) << "case " << &each - cases.data();
    }
}

TEST(ScanSchedule, AskingAgainNeverPutsTheStartOff) {
    ScanSchedule schedule{{}};
    ASSERT_TRUE(schedule.request({}, known_phone, Instant{}));
    // Counted anew, this request would move the start to 10 s, but it stays at 8 s.
    ASSERT_TRUE(schedule.request({}, known_phone, Instant{2s}));
    EXPECT_EQ(start_of(schedule), 8);
    ASSERT_TRUE(schedule.request({}, known_phone, Instant{10s}));
    EXPECT_EQ(start_of(schedule), 10);

    // After a stop the wait begins again, so the request at 20 s is not due at once. A wish to
    // pair then brings the start forward to 21 s.
    schedule.stop();
    ASSERT_TRUE(schedule.request({}, known_phone, Instant{20s}));
    EXPECT_FALSE(schedule.take_due(Instant{20s}));
    ASSERT_TRUE(schedule.request({.pairing = true}, known_phone, Instant{21s}));
    EXPECT_EQ(start_of(schedule), 21);
}

}  // namespace
}  // namespace kavex::app
