/*
 * Tests the second path for a call's sound, straight over Wi-Fi, which the phone offers in a
 * "wv_where" message. An accepted offer makes the engine emit `WifiCmd::Start`, and the tests
 * answer in the network's place with `WifiIn` events. Outside a call the same message, marked as a
 * probe, serves to check whether the path would work.
 */
#include "call_fixture.hpp"

namespace kavex::engine {
namespace {

struct PathOverWifi : CallFixture {
    PathOverWifi() { phone.send(phone.device.set("wvp", 1)); }

    /// A good offer, but for the members in `changes`.
    void offer(std::string_view changes = "{}") {
        Json message = *Json::parse(R"({"t":"wv_where","ip":["10.0.0.5"],"port":4000,"key":"AAECAwQFBgc="})");
        const Json parsed = Json::parse(changes).value();
        // A change replaces a member or adds one, so `{"port":0}` still has a good address and
        // key, and is refused for its port alone.
        for (const auto& [key, value] : parsed.members()) message.set(key, value);
        phone.send(message);
    }

    [[nodiscard]] Json path(std::string_view key) const { return view("link")["path"][key]; }
    [[nodiscard]] std::size_t starts() const { return emitted<WifiCmd::Start>().size(); }
};

TEST_F(PathOverWifi, CarriesTheSoundThatTheLocalNetworkLinkCannot) {
    take_call();
    offer();
    speak();
    EXPECT_THAT(phone.heard_audio, IsEmpty());

    feed(WifiIn::Answered{.own_hotspot = true});
    speak();
    feed(WifiIn::Audio{sound()});
    advance(1ms);
    // `speak` ran twice but one packet went out: what was said before the answer is dropped, not
    // kept for later.
    EXPECT_THAT(emitted<WifiCmd::Audio>(), SizeIs(1));
    EXPECT_THAT(emitted<Out::Audio>(), IsEmpty());
    EXPECT_THAT(emitted<Out::Play>(), SizeIs(1));
    for (const char* flag : {"wifi", "carrying", "hotspot"}) EXPECT_EQ(path(flag), true) << flag;

    // Three seconds without sound end `carrying`, while it takes `Quiet` to end `wifi`.
    advance(3s);
    EXPECT_EQ(path("carrying"), false);
    feed(WifiIn::Quiet{});
    EXPECT_EQ(path("wifi"), false);
    phone_says("end");
    EXPECT_THAT(notes(), Contains("wifi: stopped (the call ended)"));
}

TEST_F(PathOverWifi, BesideBluetoothEachPacketTravelsTwiceAndPlaysOnce) {
    reconnect(Bluetooth);
    take_call();
    offer();
    feed(WifiIn::Answered{});
    speak();
    EXPECT_EQ(emitted<WifiCmd::Audio>().at(0).bytes, emitted<Out::Audio>().at(0).bytes);

    // The same packet arrives by both ways, and the later copy is dropped as a duplicate.
    const Bytes packet = sound();
    feed(WifiIn::Audio{packet});
    feed(In::Audio{packet});
    EXPECT_THAT(emitted<Out::Play>(), SizeIs(1));
}

TEST_F(PathOverWifi, AnOfferIsReadInEachFormThatPhonesSend) {
    offer(R"({"probe":1,"ip":["host","10.0.0.5"],"hot":[true,false],"key":"-_-_-_-_-_8"})");
    EXPECT_THAT(emitted<WifiCmd::Start>().at(0).addrs, ElementsAre("10.0.0.5"));
    EXPECT_THAT(emitted<WifiCmd::Start>().at(0).hotspot, ElementsAre(true));
    offer(R"({"probe":1,"hot":["10.0.0.6"]})");
    EXPECT_THAT(emitted<WifiCmd::Start>().at(1).addrs, ElementsAre("10.0.0.5", "10.0.0.6"));
    EXPECT_THAT(emitted<WifiCmd::Start>().at(1).hotspot, ElementsAre(false, true));

    offer();
    EXPECT_EQ(notes().back(), "wifi: an offer outside a call, ignored");
    dial();
    // Each has one fault, a probe during a call among them, so the count stays at the two starts
    // from before the call.
    for (const char* fault :
         {R"({"probe":1})", R"({"port":0})", R"({"port":70000})", R"({"key":"AAAA"})", R"({"ip":[]})"}) {
        offer(fault);
    }
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(notes().back(), "wifi: an offer with no address, ignored");
}

TEST_F(PathOverWifi, OnlyAPathThatHasGivenUpMakesWayForANewOffer) {
    dial();
    offer();
    // An unanswered path holds its place for 15 s: an offer at 14 s is ignored, one at 15 s starts
    // anew.
    advance(14s);
    offer();
    EXPECT_EQ(starts(), 1);
    advance(1s);
    offer();
    EXPECT_EQ(starts(), 2);

    // Once answered, a path that falls quiet keeps its place, even after 20 s.
    feed(WifiIn::Answered{});
    feed(WifiIn::Quiet{});
    advance(20s);
    offer();
    EXPECT_EQ(starts(), 2);
}

TEST_F(PathOverWifi, AnOfferBringsBackTheCallFromBeforeARestart) {
    dial();
    start();
    phone.connect();
    offer();
    EXPECT_EQ(state(), "connecting");
    EXPECT_EQ(starts(), 1);
}

TEST_F(PathOverWifi, ACheckIsRationedAndAlwaysComesToAResult) {
    const auto check = [&](bool force) { command({{"cmd", "wifi_check"}, {"force", force}}); };
    check(false);
    // The second request comes too soon and sends no probe. With `force`, the next one goes out at
    // once.
    check(false);
    EXPECT_EQ(phone.count("wv_probe"), 1);
    EXPECT_EQ(path("checking"), true);
    offer(R"({"probe":1,"none":1})");
    EXPECT_EQ(path("reach"), "phone_no_wifi");
    EXPECT_EQ(path("checking"), false);

    check(true);
    EXPECT_EQ(phone.count("wv_probe"), 2);
    offer(R"({"probe":1})");
    feed(WifiIn::CheckDone{true});
    EXPECT_EQ(path("reach"), "ready");

    // The phone's own probe begins a check too, and one that never reports is closed just after 30
    // s.
    offer(R"({"probe":1})");
    advance(30s);
    EXPECT_EQ(path("checking"), true);
    advance(1ms);
    EXPECT_EQ(path("reach"), "no_answer");
    phone.disconnect();
    EXPECT_EQ(path("reach"), "unknown");
}

}  // namespace
}  // namespace kavex::engine
