/*
 * Walks through pairing by QR code, from reading the offer to the first secure session. An offer
 * starts looking on both transports; the first link up receives the pair message, and the phone's
 * pair_ok turns the offer into a stored pairing before the handshake follows. The later tests
 * start from an engine that is already paired and check what a new offer does to the old session,
 * its data and messages still in flight. Swapping the key makes the same Phone object play another
 * phone.
 */
#include "kavex_base/fd.hpp"

#include "fixtures.hpp"

namespace kavex::engine {
namespace {

struct PairingByQr : FreshEngine {
    void offer(bool with_address = true) {
        command({{"cmd", "pair_text"}, {"text", phone.qr_text(with_address)}});
    }

    [[nodiscard]] Json link(std::string_view key) const { return view("link")[key]; }
};

TEST_F(PairingByQr, TheOfferGoesToTheFirstLinkAndTheHandshakeFollows) {
    offer();
    // Both searches start together, so it does not matter which transport finds the phone first.
    EXPECT_TRUE(emitted<BleCmd::Scan>().at(0).pairing);
    EXPECT_THAT(emitted<LanCmd::Pair>().at(0).addrs, ElementsAre(Phone::address));
    EXPECT_EQ(link("pairing"), true);
    EXPECT_EQ(link("phase"), "searching");

    phone.link_up(Bluetooth);
    EXPECT_EQ(phone.last("pair")["kind"], "windows");
    phone.send_plain({{"t", "pair_ok"}});
    // The transport over which the phone agreed is stored with the pairing.
    EXPECT_EQ(saved_json()["ble"], true);
    phone.shake_hands();
    EXPECT_EQ(link("phase"), "secure");
    EXPECT_EQ(link("pairing"), false);
}

TEST_F(PairingByQr, APictureComesAsADataUrlOrBare) {
    // The second form ends in a line break, which the decoder has to tolerate.
    const std::string picture = b64_standard(bytes_of(read_file(PICTURES "/transparent.png").value()));
    command({{"cmd", "pair_image"}, {"data", "data:image/png;base64," + picture}});
    command({{"cmd", "pair_image"}, {"data", picture + "\n"}});
    ASSERT_THAT(emitted<LanCmd::Pair>(), SizeIs(2));
    EXPECT_THAT(emitted<LanCmd::Pair>().back().addrs, ElementsAre("192.168.1.23"));

    command({{"cmd", "pair_image"}, {"data", "bm8gcGljdHVyZQ=="}});
    EXPECT_EQ(link("pair_error"), "not_a_code");
    // Data that yields no code is reported, yet the offer read before it stays open.
    EXPECT_EQ(link("pairing"), true);
}

TEST_F(PairingByQr, AnOfferThatComesToNothingLeavesUsUnpaired) {
    offer();
    command({{"cmd", "pair_cancel"}});
    EXPECT_EQ(link("phase"), "unpaired");

    offer();
    // An offer lasts 25 seconds, the limit included.
    advance(25s);
    EXPECT_EQ(link("pairing"), true);
    advance(1ms);
    EXPECT_EQ(link("pair_error"), "no bridge answered");
    EXPECT_EQ(link("phase"), "unpaired");

    offer();
    phone.link_up();
    advance(26s);
    // A link came up but the phone never answered, which is told apart from finding no phone at
    // all.
    EXPECT_EQ(link("pair_error"), "found, not linked");
    phone.disconnect();

    offer();
    phone.link_up();
    phone.send_plain({{"t", "pair_err"}});
    // An agreement after the refusal must not pair the two.
    phone.send_plain({{"t", "pair_ok"}});
    phone.disconnect();
    EXPECT_EQ(link("pair_error"), "refused");
    EXPECT_EQ(link("phase"), "unpaired");
}

TEST_F(PairingByQr, AnOfferWithoutAddressesFallsBackToBluetooth) {
    offer(false);
    phone.link_up();
    clear();
    // Without addresses the offer still has Bluetooth to try, so a refusal on the local link does
    // not end it; twenty seconds stay within its time.
    phone.send_plain({{"t", "pair_err"}, {"err", "off"}});
    phone.disconnect();
    advance(20s);
    EXPECT_EQ(link("pair_error"), nullptr);
    EXPECT_THAT(emitted<LanCmd::Pair>(), IsEmpty());

    phone.link_up(Bluetooth);
    phone.send_plain({{"t", "pair_ok"}});
    EXPECT_EQ(link("paired"), true);
}

TEST_F(PairingByQr, AFullPhoneWaitsHoweverLongTheUserTakesToChoose) {
    offer();
    phone.link_up();
    phone.send_plain({{"t", "peer_full"}, {"kind", "mac"}});
    EXPECT_EQ(link("peer_full"), "mac");
    // A minute is longer than both the offer's 25 seconds and the handshake's 12, so both clocks
    // have to stand still while the user decides.
    advance(1min);

    command({{"cmd", "pair_replace"}});
    EXPECT_EQ(phone.last("pair")["replace"], 1);
    phone.send_plain({{"t", "pair_ok"}});
    // The handshake gets its own time from the agreement on; counted from when the link came up,
    // it would already be over.
    advance(2s);
    phone.shake_hands();
    EXPECT_EQ(link("phase"), "secure");
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), IsEmpty());
}

TEST_F(PairingByQr, TheChoiceOutlastsALostLanConnectionButNotABluetoothOne) {
    offer();
    phone.link_up(Bluetooth);
    phone.send_plain({{"t", "peer_full"}});
    // The phone did not say what kind of computer holds the place, so a general word is shown.
    EXPECT_EQ(link("peer_full"), "other");
    phone.disconnect();
    EXPECT_EQ(link("peer_full"), nullptr);

    offer();
    phone.link_up();
    phone.send_plain({{"t", "peer_full"}});
    phone.disconnect();
    // There is no link to send this on, so the choice is kept and goes out with the pair message
    // of the next one.
    command({{"cmd", "pair_replace"}});
    phone.link_up();
    EXPECT_EQ(phone.last("pair")["replace"], 1);
}

TEST_F(PairedEngine, PairingTheSamePhoneAgainKeepsItsData) {
    command({{"cmd", "call_sim"}, {"slot", 1}});
    // With no offer open there is nothing to cancel, and the running session must not suffer.
    command({{"cmd", "pair_cancel"}});
    EXPECT_EQ(view("link")["phase"], "secure");
    pair();
    EXPECT_EQ(view("link")["gate"], true);
    // The key is the same, so the chosen SIM and the photos still belong to this phone.
    EXPECT_EQ(saved_json()["call_sim"], 1);
    EXPECT_THAT(emitted<Out::ForgetPhotos>(), IsEmpty());
}

TEST_F(PairedEngine, AnOfferEndsTheSessionWithoutWaitingForTheLinkToSaySo) {
    phone.send({{"t", "ring"}, {"id", "c1"}});
    command({{"cmd", "pair_text"}, {"text", phone.qr_text(false)}});
    EXPECT_EQ(view("link")["gate"], false);
    // The ringing call is ended by the offer itself; the transport has not reported a close yet.
    EXPECT_EQ(view("call")["why"], "link_lost");

    phone.link_up(Bluetooth);
    // The old link's close arrives after the new one is up and must neither end it nor cause a
    // second pair message.
    feed(LanIn::Closed{"closed by computer"});
    EXPECT_EQ(phone.count("pair"), 1);
    EXPECT_EQ(view("link")["phase"], "connected");
}

TEST_F(PairedEngine, AnotherPhonesQrIsNotSentToThePhoneWhoseHandshakeIsUnderWay) {
    phone.disconnect();
    phone.link_up();
    clear();
    phone.change_key();  // from here on it plays the second phone
    command({{"cmd", "pair_text"}, {"text", phone.qr_text()}});
    EXPECT_EQ(phone.count("pair"), 0);
    // The open link leads to the first phone, so it is closed instead of carrying the new offer.
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), SizeIs(1));
    EXPECT_THAT(emitted<LanCmd::Pair>(), SizeIs(1));
    feed(LanIn::Closed{"closed by computer"});

    phone.link_up();
    EXPECT_EQ(phone.count("pair"), 1);
    phone.send_plain({{"t", "pair_ok"}});
    phone.shake_hands();
    phone.serve();
    EXPECT_EQ(view("link")["gate"], true);
}

TEST_F(PairedEngine, ASessionOfTheOldPairingDoesNotPassForOneOfTheNew) {
    phone.disconnect();
    // Its messages go nowhere, for it is there just to supply a QR code; the phone that connects
    // below is still the old one.
    const Phone another{[](const In&) {}};
    command({{"cmd", "pair_text"}, {"text", another.qr_text()}});
    phone.link_up();
    phone.send_plain({{"t", "restart"}});
    phone.shake_hands();
    phone.serve();
    ASSERT_EQ(view("link")["gate"], true);

    clear();
    // The session was made under the old key, so it ends here, and the lists and device report
    // that came with it are dropped.
    phone.send_plain({{"t", "pair_ok"}});
    EXPECT_EQ(view("link")["phase"], "connected");
    EXPECT_EQ(view("link")["bridge"], nullptr);
    EXPECT_THAT(changed(), testing::IsSupersetOf({"contacts", "calls", "threads", "missed"}));
}

TEST_F(PairedEngine, AHandshakePendingWhenThePhoneSaysYesIsMadeAfresh) {
    phone.disconnect();
    phone.change_key();
    command({{"cmd", "pair_text"}, {"text", phone.qr_text()}});
    phone.link_up();
    phone.send_plain({{"t", "restart"}});  // a handshake under the old pairing is now pending

    clear();
    phone.send_plain({{"t", "pair_ok"}});
    // A handshake begun with the old secret cannot be finished with the new one, so a second hello
    // replaces it.
    ASSERT_EQ(phone.count("hello"), 1);
    phone.shake_hands();
    phone.serve();
    EXPECT_EQ(view("link")["gate"], true);
}

TEST_F(PairedEngine, AnotherPhoneInheritsNothing) {
    command({{"cmd", "call_sim"}, {"slot", 1}});
    command({{"cmd", "dial"}, {"to", "555"}});
    phone.change_key();
    pair();
    EXPECT_EQ(view("link")["gate"], true);
    // The outgoing call belonged to the first phone and must not be taken up again with the
    // second, neither in view nor from the saved state.
    EXPECT_EQ(view("call")["state"], "ended");
    EXPECT_EQ(saved_json()["open_call"], nullptr);
    EXPECT_EQ(saved_json()["call_sim"], nullptr);
    EXPECT_THAT(emitted<Out::ForgetPhotos>(), SizeIs(1));
}

}  // namespace
}  // namespace kavex::engine
