#include <fmt/core.h>
#include <gmock/gmock.h>

#include "discover.hpp"
#include "unproven.hpp"

namespace kavex::lan {
namespace {

using testing::ElementsAre;

core::Place at(int host, std::uint16_t port = 47821) {
    return {fmt::format("10.0.0.{}", host), port};
}

std::vector<std::string> order_of(const std::vector<Candidate>& candidates) {
    std::vector<std::string> texts;
    texts.reserve(candidates.size());
    for (const auto& each : candidates)
        texts.push_back(fmt::format("{} {}", each.via, each.place.host.substr(7)));
    return texts;
}

TEST(Hits, OneAddressGetsTwoEntriesOfEachKindAndRepeatsOnlyAddTheirMarks) {
    std::vector<Hit> hits;
    for (std::uint16_t port = 1; port <= 3; ++port) collect_hit(hits, {.place = at(5, port)});
    collect_hit(hits, {.place = at(5, 4), .direct = true});
    collect_hit(hits, {.place = at(5, 1), .ready = true});
    collect_hit(hits, {.place = at(5, 1)});
    EXPECT_THAT(hits, ElementsAre(Hit{at(5, 1), true, false}, Hit{at(5, 2)}, Hit{at(5, 4), false, true}));
}

TEST(Hits, AFloodOfHearsayCannotKeepAPhoneOut) {
    std::vector<Hit> hits;
    for (int host = 1; host <= 100; ++host) collect_hit(hits, {.place = at(host)});
    collect_hit(hits, {.place = at(200), .direct = true});
    collect_hit(hits, {.place = at(201), .direct = true});
    ASSERT_EQ(hits.size(), 64);
    EXPECT_EQ(hits[63].place, at(200));
    EXPECT_EQ(hits[62].place, at(201));
}

TEST(CodePlaces, ReadyPhonesComeFirstAndDeadOnesLast) {
    const std::vector<Hit> hits{{at(2), true, false}, {at(3), false, true}, {at(4), true, true}};
    const std::vector<std::string> gateways{"10.0.0.1"};
    const auto order = [&](const PairCode& code, const Places& dead = {}) {
        return order_of(code_places(code, hits, gateways, dead));
    };
    EXPECT_THAT(order({.last = at(9)}), ElementsAre("mdns 4", "gateway 1", "mdns 3", "mdns 2", "last 9"));
    EXPECT_THAT(order({.skip{at(4), at(9), at(1)}, .last = at(9)}), ElementsAre("mdns 3", "mdns 2"));
    EXPECT_THAT(order({.behind{at(4)}, .last = at(3)}, {at(3), at(1)}),
                ElementsAre("mdns 2", "mdns 4", "mdns 3", "gateway 1"));
}

TEST(UnprovenPlaces, RemembersTheLatestSixteenForAMinute) {
    const UnprovenPlaces::Clock::time_point start;
    UnprovenPlaces places;
    for (int host = 1; host <= 17; ++host) places.note(at(host), start);
    places.note(at(5), start + 30s);
    EXPECT_EQ(places.to_avoid(start + 59s).size(), 16);
    EXPECT_EQ(places.to_avoid(start + 59s).front(), at(2));
    EXPECT_THAT(places.to_avoid(start + 60s), ElementsAre(at(5)));
    EXPECT_TRUE(places.holds(at(5), start + 60s));
    EXPECT_FALSE(places.holds(at(2), start + 60s));
    EXPECT_FALSE(places.holds(at(1), start));
}

TEST(CleanSsid, KeepsOnlyNamesFitToShow) {
    EXPECT_EQ(clean_ssid(" \"\" Home net \" "), "Home net");
    EXPECT_EQ(clean_ssid(std::string(64, 'x')), std::string(64, 'x'));
    for (const std::string& name : std::vector<std::string>{"\"\"", std::string(65, 'x'), "<Unknown SSID>",
                                                            "You are not associated", "a\tb", "a\u009Fb"}) {
        EXPECT_EQ(clean_ssid(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace kavex::lan
