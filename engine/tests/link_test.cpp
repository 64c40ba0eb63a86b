/*
 * Covers the life of the link between engine and phone over the local network, Bluetooth and the
 * relay. A link first comes up as connected, turns secure through the handshake, and opens the
 * gate once the phone serves. The tests feed transport events or let the phone act, move the
 * clock, and compare the emitted commands, the notes and the link view. Many of them test both
 * sides of a limit, so a changed timeout or size shows up here as a failure by one step.
 */
#include "fixtures.hpp"

namespace kavex::engine {
namespace {

struct LinkToPhone : PairedEngine {
    [[nodiscard]] Json phase() const { return view("link")["phase"]; }

    /// How long it takes until the local network is searched again.
    Duration time_to_next_search() {
        // Call clear first, since an earlier search still on record would give 0 at once. The
        // result is a whole number of ticks, and two minutes without a search end the wait.
        const Timestamp from = now;
        while (emitted<LanCmd::Search>().empty() && elapsed(from, now) < 2min) advance(tick_interval);
        return elapsed(from, now);
    }
};

TEST_F(LinkToPhone, EachLinkIsToldWhatWeCanDoOverIt) {
    Json ready = *Json::parse(R"({"t":"ready","z":1,"ha":1,"ln":1,"cw":2,"aq":1,"mp":1,"ce":1,"so":1})");
    reconnect(Relay);
    EXPECT_EQ(phone.last("ready"), ready);
    EXPECT_EQ(view("link")["path"]["internet"], true);

    // The same object keeps growing: Bluetooth is told what the relay is told and more, and the
    // local network adds two entries on top.
    ready.set("fc", 1).set("wv", 2).set("lgr", 1).set("ft", 1).set("ftn", 1).set("cs", 1).set("sh", 1);
    reconnect(Bluetooth);
    EXPECT_EQ(phone.last("ready"), ready);
    EXPECT_EQ(view("link")["path"]["ble"], true);

    reconnect(Lan);
    EXPECT_EQ(phone.last("ready"), ready.set("lan", 1).set("cb", 47823));
    EXPECT_EQ(view("link")["path"]["lan"], true);
    // Three links came up, but the local one alone is reported as verified.
    EXPECT_THAT(emitted<LanCmd::SetVerified>(), SizeIs(1));
}

TEST_F(LinkToPhone, WeIntroduceOurselvesWithinThePhonesLimits) {
    // The name has 61 characters, and the last two take two bytes each in UTF-8. Keeping the ä
    // shows that the limit is 60 characters, not bytes, and that no character is cut in half.
    config.name = std::string(59, 'n') + "äö";
    config.model = std::string(50, 'm');
    // A lower-case DARWIN contains "win", so the test for a Mac must not lose to one for Windows.
    // Anything else, Linux included, is introduced as windows.
    for (const auto& [os, kind] :
         {std::pair{"Debian Linux", "windows"}, {"macOS 14", "mac"}, {"DARWIN", "mac"}}) {
        config.os = os;
        restart();
        phone.connect();
        EXPECT_EQ(phone.last("device")["kind"], kind);
    }
    EXPECT_EQ(phone.last("device")["name"], std::string(59, 'n') + "ä");
    EXPECT_EQ(phone.last("device")["model"], std::string(40, 'm'));
    EXPECT_EQ(phone.last("device")["hw"], config.model);
}

TEST_F(LinkToPhone, TheFirstLinkUpKeepsTheSession) {
    feed(In::Connected{182});
    // The close of the link that was turned away must not be taken for the end of the session on
    // the other one.
    feed(In::Closed{});
    EXPECT_THAT(emitted<BleCmd::Stop>(), SizeIs(1));
    EXPECT_THAT(notes(), Contains("link: Bluetooth came too late, Wi-Fi has it"));
    EXPECT_EQ(phase(), "secure");

    reconnect(Bluetooth);
    clear();
    feed(LanIn::Connected{.host = "10.0.0.2", .via = "last"});
    feed(LanIn::Closed{"timeout"});
    // Events of the refused local link are ignored, but its notes still reach the log.
    feed(LanIn::Note{"still noted"});
    EXPECT_THAT(emitted<LanCmd::Stop>(), SizeIs(1));
    EXPECT_EQ(notes().back(), "still noted");
    EXPECT_EQ(phase(), "secure");
}

TEST_F(LinkToPhone, ALinkWhoseValuesAreTooSmallIsClosed) {
    phone.disconnect();
    // A value size of 129 is one too small and 130 is the least that is accepted.
    feed(In::Connected{129});
    EXPECT_THAT(emitted<BleCmd::Disconnect>(), SizeIs(1));
    EXPECT_EQ(phase(), "searching");
    feed(In::Connected{130});
    EXPECT_EQ(phase(), "connected");
}

TEST_F(LinkToPhone, AnotherPhoneCannotOpenASession) {
    phone.disconnect();
    phone.change_key();
    phone.link_up();
    phone.shake_hands();
    EXPECT_EQ(notes().back(), "link: the bridge's confirmation did not verify, closing");
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), SizeIs(1));
    // Saying that it serves does not help a phone whose confirmation failed; the phase stays
    // connected until the transport reports the close.
    phone.serve();
    EXPECT_EQ(phase(), "connected");
}

TEST_F(LinkToPhone, ConnectionsThatComeToNothingAreSpacedOut) {
    phone.disconnect();
    // The pause grows with every link that ends before it is secure and stays at 30 seconds. The
    // first 0 means that the search starts with the disconnect itself.
    for (const Duration rest : {0s, 1s, 3s, 8s, 20s, 30s, 30s}) {
        phone.link_up();
        clear();
        phone.disconnect();
        EXPECT_EQ(time_to_next_search(), rest);
    }

    // A session that got through resets the count, so the refusals below start from their own
    // first step.
    phone.connect();
    phone.disconnect();
    // An explicit hello_err is followed by longer pauses than a link that merely broke off, up to
    // a minute.
    for (const Duration rest : {15s, 30s, 60s, 60s}) {
        phone.link_up();
        clear();
        phone.send_plain({{"t", "hello_err"}, {"err", "off"}});
        phone.disconnect();
        EXPECT_EQ(time_to_next_search(), rest);
    }
    EXPECT_EQ(view("link")["lan_refused"], "off");
    feed(LanIn::NotFound{"lan: nobody", {.kind = core::NetDiag::ClientIsolation}});
    // A search that finds nobody replaces the older refusal, so the view does not show two reasons
    // at once.
    EXPECT_EQ(view("link")["lan_refused"], nullptr);
    EXPECT_EQ(view("link")["lan_diag"]["kind"], "client_isolation");
}

TEST_F(FreshEngine, APhoneKnownOnlyOverBluetoothGetsNoNetworkDiagnosis) {
    pair(Bluetooth);
    phone.disconnect();
    feed(LanIn::NotFound{"lan: nobody", {}});
    // Paired over Bluetooth alone, the phone has never been seen on this network, so not finding
    // it there says nothing about the network.
    EXPECT_EQ(view("link")["lan_diag"], nullptr);
}

TEST_F(LinkToPhone, ALinkThatNeverGetsSecureIsClosedAndAtLastGivenUp) {
    phone.disconnect();
    phone.link_up(Bluetooth);
    clear();
    advance(12s);
    EXPECT_THAT(emitted<BleCmd::Disconnect>(), IsEmpty());
    // Twelve seconds are allowed for the handshake, and the link is closed just after them.
    advance(1ms);
    EXPECT_THAT(emitted<BleCmd::Disconnect>(), SizeIs(1));

    // No Closed event is fed here. After a second wait of the same length the engine stops waiting
    // for it and scans again.
    advance(12s);
    EXPECT_EQ(phase(), "connected");
    advance(1ms);
    EXPECT_EQ(phase(), "searching");
    EXPECT_THAT(emitted<BleCmd::Scan>(), SizeIs(1));
}

TEST_F(LinkToPhone, ARestartOnAnOldLinkGetsItsTimeToShakeHands) {
    advance(1min);
    phone.send_plain({{"t", "restart"}});
    // The link is a minute old, well past the twelve seconds, so the time must be counted anew
    // from the restart.
    advance(5s);
    EXPECT_EQ(phase(), "connected");
    phone.shake_hands();
    EXPECT_EQ(phase(), "secure");
    // A new handshake does not reopen the gate; the phone has to say again that it serves.
    EXPECT_EQ(view("link")["gate"], false);
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), IsEmpty());
}

TEST_F(LinkToPhone, ANewLinkGetsAHelloOfItsOwn) {
    phone.disconnect();
    phone.link_up(Bluetooth);
    // The second link arrives without a close for the first, and must not be mistaken for one that
    // has already been greeted.
    phone.link_up(Bluetooth);
    EXPECT_EQ(phone.count("hello"), 2);
}

TEST_F(LinkToPhone, FramesThatOutliveTheirLinkAreDropped) {
    phone.disconnect();
    phone.change_key();
    command({{"cmd", "pair_text"}, {"text", phone.qr_text()}});
    clear();
    // With an offer pending, a late pair_ok would otherwise complete a pairing over a link that is
    // gone.
    for (const char* type : {"restart", "pair_ok", "pair_err"}) phone.send_plain({{"t", type}});
    EXPECT_THAT(outs, IsEmpty());
    EXPECT_EQ(view("link")["pairing"], true);
}

TEST_F(LinkToPhone, ThePhonesHotspotIsShownOnlyWhileItCarriesTheLink) {
    phone.disconnect();
    feed(LanIn::Connected{.host = "192.168.43.1", .via = "gateway", .hotspot = true});
    EXPECT_EQ(view("link")["path"]["hotspot"], true);
    reconnect(Bluetooth);
    // The hotspot mark belongs to the local link and must not survive the change to Bluetooth.
    EXPECT_EQ(view("link")["path"]["hotspot"], false);
}

TEST_F(LinkToPhone, AFloodOfFragmentsBeforeTheSessionClosesTheLink) {
    phone.disconnect();
    phone.link_up();
    // Every group lacks its second half, so it would be held for good. Four are tolerated; the
    // fifth closes the link and counts as a failed connection.
    for (const char* group : {"a", "b", "c", "d", "e"}) {
        EXPECT_THAT(emitted<LanCmd::Disconnect>(), IsEmpty());
        phone.send_plain({{"t", "frag"}, {"k", group}, {"i", 0}, {"n", 2}, {"d", "x"}});
    }
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), SizeIs(1));
    EXPECT_EQ(engine->link_facts().lan_failures, 1);
}

TEST_F(LinkToPhone, ASilentPhoneIsPingedAndThenDropped) {
    phone_answers_pings = false;
    // The local network is allowed 25 silent seconds and Bluetooth 60; after the ping both have
    // ten more.
    for (const auto& [over, silence] : {std::pair{Lan, 25s}, {Bluetooth, 60s}}) {
        reconnect(over);
        clear();
        advance(silence);
        EXPECT_EQ(phone.count("ping"), 0);
        advance(1ms);
        EXPECT_EQ(phone.last("ping")["ts"], now);
        advance(10s);
        // The two sizes are added so that the same check serves either transport.
        EXPECT_EQ(emitted<LanCmd::Disconnect>().size() + emitted<BleCmd::Disconnect>().size(), 0);
        advance(1ms);
        EXPECT_EQ(emitted<LanCmd::Disconnect>().size() + emitted<BleCmd::Disconnect>().size(), 1);
    }
}

TEST_F(LinkToPhone, BulkMessagesAreInflatedAndForgedOnesDropped) {
    phone.send_bulk({{"t", "ping"}, {"ts", "bulk"}});
    EXPECT_EQ(phone.last("pong")["ts"], "bulk");

    // Inside a session an unsealed ping gets no answer, which is why one pong remains the total.
    phone.send_plain({{"t", "ping"}});
    phone.send_plain({{"t", "x"}, {"c", 999}, {"d", b64(Bytes(40))}});
    EXPECT_EQ(notes().back(), "link: a message was dropped (tag)");
    EXPECT_EQ(phone.count("pong"), 1);
}

TEST_F(LinkToPhone, TheRelayIsUsedOnlyWhenAllowedAndNothingElseIsUp) {
    command({{"cmd", "internet"}, {"on", true}});
    EXPECT_EQ(saved_json()["internet"], true);
    // The relay gets no credentials while the local link is up; they appear once the phone is
    // gone.
    EXPECT_FALSE(engine->internet_credentials());
    EXPECT_THAT(engine->internet_open(now), IsEmpty());

    phone.disconnect();
    const auto credentials = engine->internet_credentials().value();
    // Room and authorisation come from the same shared secret under two labels, so the phone can
    // work out both without being told.
    EXPECT_EQ(credentials.room, b64(core::hmac(phone.shared_secret(), bytes_of("kavex-room-v01"))));
    EXPECT_EQ(credentials.authorisation,
              b64(core::hmac(phone.shared_secret(), bytes_of("kavex-relay-auth-v1"))));

    reconnect(Relay);
    // Over the relay a plain restart is ignored, whereas on a local link it begins a new
    // handshake.
    phone.send_plain({{"t", "restart"}});
    EXPECT_EQ(phase(), "secure");

    clear();
    // Switching the relay off while it carries the link ends that link and sends the engine back
    // to the local search.
    command({{"cmd", "internet"}, {"on", false}});
    EXPECT_EQ(notes().back(), "link: gone (internet disabled)");
    EXPECT_THAT(emitted<LanCmd::Search>(), SizeIs(1));
    EXPECT_FALSE(engine->internet_credentials());
}

TEST_F(LinkToPhone, PairingIsLocalSoItEndsTheRelayLink) {
    reconnect(Relay);
    command({{"cmd", "pair_text"}, {"text", phone.qr_text()}});
    EXPECT_THAT(notes(), Contains("link: gone (switching to local pairing)"));
    EXPECT_FALSE(engine->internet_credentials());
    command({{"cmd", "internet"}, {"on", false}});
    // While an offer is pending, the switch for the internet path is not accepted as a command.
    EXPECT_EQ(notes().back(), "button: unknown internet");
}

TEST_F(LinkToPhone, TheLastPlaceFollowsThePhonesReport) {
    const auto last_place_after = [&](int port, const std::vector<std::string>& ips) {
        phone.send({{"t", "lan_net"}, {"port", port}, {"ips", ips}});
        // The place is read from what would be on disk, so the pending save must be carried out
        // first.
        carry_out(engine->last_save());
        return saved_json()["lan_last"].dump();
    };
    // Port 0 is no usable report, so the earlier place stays.
    EXPECT_EQ(last_place_after(0, {"10.0.0.1"}), R"(["192.168.1.20",47821])");
    // The address in use is still among those reported, so it is kept although it stands second,
    // and only the port changes. Once it is missing, the first address takes its place.
    EXPECT_EQ(last_place_after(1, {"10.0.0.1", "192.168.1.20"}), R"(["192.168.1.20",1])");
    EXPECT_EQ(last_place_after(2, {"10.0.0.1", "10.0.0.2"}), R"(["10.0.0.1",2])");

    phone.disconnect();
    // A public address is not remembered as a place on the local network.
    phone.link_up(Lan, "mdns", "8.8.8.8");
    phone.shake_hands();
    EXPECT_EQ(last_place_after(0, {}), R"(["10.0.0.1",2])");
}

TEST_F(LinkToPhone, TheDeviceReportIsCleanedAndItsCountryCodeKept) {
    phone.send(*Json::parse(R"({"t":"device","sims":[{"sig":7},{"sig":3},{"sig":-1,"slot":0},5]})"));
    // Signal values of 7 and -1 are out of range and lose just their own key; the other fields,
    // and an entry that is no object, pass through.
    EXPECT_EQ(view("link")["bridge"]["sims"].dump(), R"([{},{"sig":3},{"slot":0},5])");

    // The rounds build on one another: the stray quotes are stripped from 49, the number 98 is
    // stored as text, and a null or empty report leaves 98 in place.
    for (const auto& [reported, kept] :
         {std::pair<Json, Json>{"\"49\"", "49"}, {98, "98"}, {nullptr, "98"}, {"", "98"}}) {
        phone.send({{"t", "device"}, {"cc", reported}});
        carry_out(engine->last_save());
        EXPECT_EQ(saved_json()["stores"]["cc"], kept) << reported;
    }
}

}  // namespace
}  // namespace kavex::engine
