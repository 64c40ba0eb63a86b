/*
 * Puts the engine through crashes, orderly exits, damaged saves and unpairing in virtual time. The
 * rig keeps the text of the last save, and `start` builds a new engine from it, whose own save may
 * overwrite that text at once. Tests therefore copy the JSON first, edit the copy and put it back.
 * `restart` takes the pending save before it starts; a bare `start` sees just what was saved
 * already.
 */
#include "fixtures.hpp"

namespace kavex::engine {
namespace {

using SavedState = PairedEngine;

TEST_F(FreshEngine, StopsBothLinksAndSavesItsNewKey) {
    // The rig's constructor has started the engine by now, so these are the outputs of `start`:
    // two stops and the save.
    ASSERT_THAT(outs, SizeIs(3));
    EXPECT_THAT(emitted<BleCmd::Stop>(), SizeIs(1));
    EXPECT_THAT(emitted<LanCmd::Stop>(), SizeIs(1));
    EXPECT_EQ(unb64(saved_json()["static_priv"].text())->size(), 32);
    EXPECT_EQ(view("link")["phase"], "unpaired");
    EXPECT_THAT(notes(), IsEmpty());
}

TEST_F(SavedState, ARestartedEngineLooksForThePhoneWhereItLastWas) {
    // The port named here replaces the link's own in `lan_last`, while the address stays that of
    // the link.
    phone.send({{"t", "lan_net"}, {"port", 5000}, {"ssid", "Home"}});
    restart();
    EXPECT_THAT(*saved,
                testing::ContainsRegex(R"(^\{"static_priv".*"bridge_pub".*"internet":false,"stores".*)"
                                       R"("lan_last":\["192.168.1.20",5000\],"lan_net":.*)"
                                       R"("ble":false,"open_call":null,"call_sim":null\}$)"));

    const auto search = emitted<LanCmd::Search>().at(0);
    EXPECT_EQ(search.last, (core::Place{"192.168.1.20", 5000}));
    EXPECT_EQ(search.net->ssid, "Home");
    EXPECT_EQ(emitted<BleCmd::Scan>().at(0).key, search.key);
    phone.connect();
    EXPECT_EQ(view("link")["gate"], true);
}

TEST_F(SavedState, AnOlderFileTellsTheWayOfItsPairingByItsLastPlace) {
    restart();
    Json older = saved_json();
    older.erase("ble");
    saved = older.dump();
    EXPECT_FALSE(start());
    EXPECT_EQ(saved_json()["ble"], false);

    // `older` still lacks `ble`. With a last LAN place the pairing counted as LAN; without one it
    // counts as Bluetooth.
    older.erase("lan_last");
    saved = older.dump();
    start();
    EXPECT_EQ(saved_json()["ble"], true);
}

TEST_F(SavedState, DamageIsReportedBeforeItIsOverwritten) {
    const Json good = saved_json();
    for (const std::string& text : {
             std::string{"{"},
             good.dump() + "x",
             Json(good).set("stores", nullptr).dump(),
             Json(good).set("call_sim", "1").dump(),
             Json(good).set("open_call", {{"id", "c"}, {"number", "1"}, {"outgoing", true}}).dump(),
         }) {
        saved = text;
        EXPECT_TRUE(start()) << text;
        EXPECT_EQ(view("link")["paired"], false);
        EXPECT_NE(saved_json()["static_priv"], good["static_priv"]);
        EXPECT_THAT(notes(), SizeIs(1));
    }

    // `AAAA` decodes to three bytes where a key has 32. The engine makes a new key but keeps
    // `bridge_pub`, unlike in the cases above.
    saved = Json(good).set("static_priv", "AAAA").dump();
    EXPECT_TRUE(start());
    EXPECT_EQ(saved_json()["bridge_pub"], good["bridge_pub"]);
    EXPECT_THAT(notes(), SizeIs(1));
}

TEST_F(SavedState, SavesAreTwoSecondsApartUnlessTheClockWentBackOrTheProgramEnds) {
    const auto choose = [&](int slot) { command({{"cmd", "call_sim"}, {"slot", slot}}); };
    choose(1);
    advance(1999ms);
    EXPECT_EQ(saved_json()["call_sim"], nullptr);
    advance(1ms);
    EXPECT_EQ(saved_json()["call_sim"], 1);

    // The last save now lies an hour ahead. Waiting until two seconds had passed since then would
    // hold back saves for more than an hour.
    now = before(now, 1h);
    choose(2);
    EXPECT_EQ(saved_json()["call_sim"], 2);

    choose(3);
    carry_out(engine->last_save());
    EXPECT_EQ(saved_json()["call_sim"], 3);
    EXPECT_THAT(engine->last_save(), IsEmpty());
}

TEST_F(SavedState, UnpairingTellsThePhoneFirstAndKeepsOnlyOurKey) {
    const Json key = saved_json()["static_priv"];
    command({{"cmd", "unpair"}});
    EXPECT_EQ(phone.count("unpaired"), 1);
    advance(599ms);
    EXPECT_EQ(view("link")["phase"], "secure");

    clear();
    // Completes 600 ms since the command, when the link drops. Clearing just before leaves the
    // outputs of that step alone to check.
    advance(1ms);
    EXPECT_EQ(view("link")["phase"], "unpaired");
    EXPECT_EQ(view("link")["bridge"], nullptr);
    EXPECT_EQ(saved_json()["static_priv"], key);
    EXPECT_EQ(saved_json()["bridge_pub"], nullptr);
    EXPECT_EQ(saved_json()["lan_last"], nullptr);
    EXPECT_THAT(emitted<Out::ForgetPhotos>(), SizeIs(1));
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), SizeIs(1));
    EXPECT_THAT(changed(), testing::IsSupersetOf({"link", "contacts", "calls", "threads", "missed_clear"}));
}

TEST_F(SavedState, AnUnpairingThatIsDoneEarlyDoesNotHitTheNextPairing) {
    command({{"cmd", "unpair"}});
    phone.send({{"t", "unpaired"}});
    pair();
    // Runs past the 600 ms of the first unpairing, whose deadline must have ended with the phone's
    // early answer.
    advance(1s);
    EXPECT_EQ(view("link")["phase"], "secure");
}

TEST_F(FreshEngine, ForgettingDuringACallEndsItAndFreesTheLink) {
    for (const auto over : {Lan, Relay, Bluetooth}) {
        // Forgetting ends the pairing, so the next round has to pair again before it can change
        // the route.
        pair();
        reconnect(over);
        command({{"cmd", "dial"}, {"to", "555"}});
        clear();
        phone.send({{"t", "unpaired"}});

        EXPECT_EQ(view("call")["why"], "link_lost");
        EXPECT_FALSE(emitted<Out::Voice>().at(0).on);
        EXPECT_FALSE(engine->link_facts().link_up);
        EXPECT_EQ(saved_json()["open_call"], nullptr);
    }
}

TEST_F(FreshEngine, TheEventLogIsBoundedAndAPeerCannotForgeALine) {
    // The newline and the escape each become a space, so the text after them cannot pass for a
    // line of its own.
    feed(LanIn::Note{"one\nlink: secure\x1b"});
    feed(LanIn::Note{std::string(5000, 'x')});
    EXPECT_THAT(notes(), ElementsAre("one link: secure ", SizeIs(1000)));

    for (int line = 3; line <= 500; ++line) feed(LanIn::Note{std::to_string(line)});
    EXPECT_THAT(notes(), SizeIs(500));
    command({{"cmd", "Dial"}});
    ASSERT_THAT(notes(), SizeIs(401));
    EXPECT_EQ(notes().front(), "101");
    EXPECT_EQ(notes().back(), "button: unknown Dial");
}

}  // namespace
}  // namespace kavex::engine
