/*
 * Drives a PathKeeper with a made-up clock and made-up datagrams, so a minute of hellos and
 * silence passes without sockets or waiting. The fixture's helpers feed the keeper, whose two
 * callbacks write texts into hellos and events for the tests to compare in order. The fixture's
 * tests call start first, since keeper is empty until then. The last test runs WifiPath itself and
 * reads its events from a Queue.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "kavex_base/overloaded.hpp"

#include "wifi/path_keeper.hpp"
#include "wifi/wifi_path.hpp"

namespace kavex::app {
namespace {

using engine::WifiCmd;
using engine::WifiIn;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

const SocketAddress router_side{*Ipv4::parse("192.168.1.5"), 4000};
const SocketAddress hotspot_side{*Ipv4::parse("10.0.0.7"), 4001};

std::string describe(const WifiIn& event) {
    return match(
        event, [](WifiIn::Answered answer) { return fmt::format("answered {}", answer.own_hotspot); },
        [](WifiIn::Quiet) { return std::string{"quiet"}; },
        [](const WifiIn::Audio&) { return std::string{"audio"}; },
        [](WifiIn::CheckDone done) { return fmt::format("checked {}", done.answered); },
        [](const WifiIn::Note& note) { return note.text; });
}

class Path : public testing::Test {
protected:
    // Replaces the keeper and rewinds the clock but keeps counter and both records, so a test that
    // starts again takes the old events or looks only at the last one. Of the four addresses, the
    // two plain IPv4 ones get hellos.
    void start(bool check = false) {
        now = 0s;
        keeper.emplace(
            WifiCmd::Start{.addrs = {"fe80::1", "192.168.1.5", "10.0.0.9:40000", "10.0.0.7"},
                           .hotspot = {true, false, false, true},
                           .key = token,
                           .port = 4000,
                           .check = check},
            [this](ByteView hello, SocketAddress to) {
                // The fixed part is 13 bytes, five of header and the eight of the token; what
                // follows is the verdict.
                const auto verdict = hello.size() > 13 ? " " + hex(hello.subspan(13)) : "";
                hellos.push_back(fmt::format("{}:{}{}", to.host.text(), to.port, verdict));
            },
            [this](const WifiIn& event) { events.push_back(describe(event)); });
    }

    void advance(Duration time) {
        // The end itself is not ticked: advance(10ms) from 0 calls on_time once, at 0.
        for (const Duration end = now + time; now < end; now += 10ms) keeper->on_time(now);
    }

    void reply(SocketAddress from) { keeper->on_datagram(concat({bytes_of("KvW1\x02"), token}), from, now); }

    void audio(SocketAddress from) {
        keeper->on_datagram(core::wifi::audio(concat({little_endian(counter++), ByteArray<30>{}})), from,
                            now);
    }

    /// What has happened since the last call.
    static std::vector<std::string> take(std::vector<std::string>& record) {
        return std::exchange(record, {});
    }

    const core::wifi::Token token = slice<8>(bytes_of("12345678"));
    std::optional<PathKeeper> keeper;
    Duration now{};
    std::uint32_t counter = 0;
    std::vector<std::string> hellos;
    std::vector<std::string> events;
};

TEST_F(Path, WithoutAnAnswerItGivesUpAndACheckWaitsLonger) {
    start();
    advance(1min);
    EXPECT_THAT(take(events), ElementsAre("no answer on 2 address(es) after 61 hello(s)"));
    start(true);
    advance(1min);
    EXPECT_THAT(events, ElementsAre("no answer on 2 address(es) after 81 hello(s)", "checked false"));
}

TEST_F(Path, ACheckEndsWithTheFirstAnswer) {
    start(true);
    reply(router_side);
    audio(router_side);
    advance(1min);
    EXPECT_THAT(events, ElementsAre("answered false", "checked true"));
    EXPECT_TRUE(keeper->ended());
}

TEST_F(Path, OnlyTheAddressThatAnsweredCountsUntilItGoesQuiet) {
    start();
    advance(10ms);
    EXPECT_THAT(take(hellos), ElementsAre("192.168.1.5:4000", "10.0.0.7:4000"));
    // Neither a reply from an address that was not offered nor audio ahead of an answer may count.
    reply({*Ipv4::parse("192.168.1.6"), 4000});
    audio(hotspot_side);
    EXPECT_THAT(events, IsEmpty());

    reply(hotspot_side);
    audio(hotspot_side);
    advance(3s);
    EXPECT_THAT(take(hellos), ElementsAre("10.0.0.7:4001", "10.0.0.7:4001", "10.0.0.7:4001"));
    reply(router_side);
    // Same host, other port: this packet must not add a second audio event.
    audio({hotspot_side.host, 4000});
    EXPECT_THAT(take(events), ElementsAre("answered true", "audio"));

    advance(2100ms);
    EXPECT_EQ(take(events).back(), "quiet");
    EXPECT_EQ(keeper->peer(), std::nullopt);
    // After an earlier answer a silent minute brings no note of giving up, and the hellos go to
    // the offered port again.
    advance(1min);
    EXPECT_EQ(hellos.back(), "10.0.0.7:4000");
    reply(router_side);
    EXPECT_THAT(events, ElementsAre("answered false"));
}

TEST_F(Path, TheFirstWindowStartsAtTheAnswerAndItsVerdictGoesIntoTheHellos) {
    struct Case {
        int packets;
        int lost;
        Duration pause;
        bool good;
    };
    for (const auto [packets, lost, pause, good] :
         {Case{250, 7, 0ms, true}, {250, 8, 0ms, false}, {19, 0, 0ms, false}, {200, 0, 400ms, false}}) {
        start();
        advance(12s);
        reply(router_side);
        for (int packet = 0; packet < packets; ++packet) {
            // Packet 9 went out 20 ms before, so a pause of 400 ms makes a gap of 420 ms.
            if (packet == 10) advance(pause);
            // A skipped number stands for a lost packet: with 7 lost, packets 11 to 17 skip one
            // each, so 250 of 257 arrive.
            if (packet > 10 && packet <= 10 + lost) ++counter;
            audio(router_side);
            advance(20ms);
        }
        EXPECT_THAT(hellos.back(), EndsWith(":4000"));
        // Replies keep the path from going quiet until the window has closed.
        for (; now < 18500ms; advance(100ms)) reply(router_side);
        EXPECT_THAT(take(events).back(), EndsWith(good ? "-> good" : "-> not good"))
            << packets << " " << lost;
        EXPECT_THAT(hellos.back(), EndsWith(good ? " 01" : " 00"));
    }
}

TEST(WifiPath, AnOfferWithoutAnAddressFailsItsCheck) {
    Queue queue;
    WifiPath{queue}.run(WifiCmd::Start{.addrs = {"phone.local"}, .check = true});
    std::vector<std::string> events;
    // The deadline has already come, so this reads what is queued and does not wait.
    while (const auto message = queue.receive_until(Clock::now()))
        events.push_back(describe(std::get<WifiIn>(*message)));
    EXPECT_THAT(events, ElementsAre("could not start", "checked false"));
}

}  // namespace
}  // namespace kavex::app
