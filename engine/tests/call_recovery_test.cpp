/*
 * Checks what becomes of a call in progress when the link drops or the engine starts anew. The
 * fixture brings call `c1` as far as sound over Wi-Fi and then clears what was recorded, so the
 * tests count only what follows. The engine keeps the call for a limited time, within which the
 * link must return and the phone must show the same call again.
 */
#include "call_fixture.hpp"

namespace kavex::engine {
namespace {

struct ActiveCall : CallFixture {
    ActiveCall() {
        take_call();
        phone.send(*Json::parse(R"({"t":"wv_where","ip":["10.0.0.5"],"port":4000,"key":"AAECAwQFBgc="})"));
        feed(WifiIn::Audio{sound()});
        clear();
    }

    void phone_brings_it_back() { phone.send({{"t", "audio_unavailable"}, {"id", "c1"}, {"err", "busy"}}); }
};

TEST_F(ActiveCall, OutlivesAShortLossOfTheLocalNetwork) {
    phone.disconnect();
    EXPECT_EQ(view("call")["away"], true);
    advance(29s);
    phone.connect(Bluetooth);
    phone_says("call_state");
    // Runs far past the 30 s limit, to show that the phone's `call_state` has called off the
    // deadline.
    advance(1min);

    EXPECT_EQ(state(), "active");
    EXPECT_EQ(view("call")["away"], false);
    EXPECT_THAT(emitted<Out::Voice>(), IsEmpty());
    clear();
    speak();
    feed(In::Audio{sound()});
    EXPECT_THAT(phone.heard_audio, SizeIs(1));
    EXPECT_THAT(emitted<Out::Play>(), SizeIs(1));

    // Over Bluetooth there is no time of grace: this second loss ends the call at once.
    phone.disconnect();
    EXPECT_EQ(view("call")["why"], "link_lost");
}

TEST_F(ActiveCall, EndsWhenTheLinkStaysAway) {
    phone.disconnect();
    advance(29'999ms);
    EXPECT_EQ(state(), "active");
    advance(1ms);
    EXPECT_EQ(view("call")["why"], "link_lost");
    EXPECT_THAT(notes(), Contains("call: the link did not come back in time"));
}

TEST_F(ActiveCall, EndsWhenThePhoneComesBackWithoutIt) {
    reconnect(Lan);
    // A state for another id doesn't vouch for `c1`, and neither does a `wv_where` without an
    // address.
    phone.send({{"t", "call_state"}, {"id", "another"}});
    phone.send({{"t", "wv_where"}, {"none", 1}});
    advance(20s);
    EXPECT_EQ(view("call")["why"], "link_lost");
    EXPECT_THAT(notes(), Contains("call: back on the link, but the phone shows no such call"));
}

TEST_F(ActiveCall, MakesWayForANewRingAfterALoss) {
    reconnect(Lan);
    // The old call gives way to the new one: its voice is turned off and it leaves the saved
    // state.
    ring("c2");
    EXPECT_EQ(view("call")["id"], "c2");
    EXPECT_FALSE(emitted<Out::Voice>().at(0).on);
    EXPECT_EQ(saved_json()["open_call"], nullptr);
}

TEST_F(ActiveCall, AHangUpWithoutALinkIsSentWhenItIsBack) {
    phone.disconnect();
    command({{"cmd", "hangup"}});
    advance(15s);
    phone.connect();
    EXPECT_EQ(phone.count("hangup"), 1);
}

TEST_F(ActiveCall, GoesOnAfterACrash) {
    const Json answered_at = view("call")["answered_at"];
    // Time passes so that an answer time taken afresh after the start would differ from the saved
    // one.
    advance(5s);
    start();
    phone.connect(Bluetooth);
    phone_brings_it_back();

    EXPECT_EQ(state(), "active");
    EXPECT_EQ(view("call")["answered_at"], answered_at);
    EXPECT_EQ(view("call")["no_audio"], "busy");
    speak();
    EXPECT_THAT(phone.heard_audio, SizeIs(1));
    advance(1min);
    // A call that was brought back isn't answered a second time, even after a minute without sound
    // from the phone.
    EXPECT_EQ(phone.count("answer"), 0);
    phone_says("end");
    EXPECT_THAT(emitted<Out::Notify>(), IsEmpty());
}

TEST_F(ActiveCall, IsHungUpAgainIfTheUserHadEndedItBeforeTheRestart) {
    command({{"cmd", "hangup"}});
    restart();
    phone.connect();
    phone_brings_it_back();
    // One hang-up was sent before the restart and one when the phone brought the call back.
    EXPECT_EQ(phone.count("hangup"), 2);
    EXPECT_EQ(view("call"), nullptr);
}

TEST_F(ActiveCall, IsForgottenWhenThePhoneDoesNotBringItBack) {
    restart();
    // The minute without a link doesn't count: the 20 s for the phone to show the call run from
    // the connection.
    advance(1min);
    phone.connect();
    advance(19s);
    EXPECT_EQ(saved_json()["open_call"]["id"], "c1");
    advance(1s);
    // Too late by now: the call is forgotten and the same message no longer revives it.
    phone_brings_it_back();
    EXPECT_EQ(view("call"), nullptr);
}

}  // namespace
}  // namespace kavex::engine
