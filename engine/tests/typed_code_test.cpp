/*
 * Drives an engine through pairing by a typed code, with the test playing the phone. A test types
 * the code, reports a link found "by code", and answers the engine's pc1 with pc2 and then either
 * pc4 or pc_err. What the engine made of it is read from its view, its notes and the commands it
 * emitted. Moving the clock by exact amounts shows when a silent phone, a refusal or an empty
 * search counts as final.
 */
#include "../../core/tests/phone_with_code.hpp"
#include "fixtures.hpp"

namespace kavex::engine {
namespace {

struct PairingByCode : FreshEngine {
    static constexpr auto code = "2345678V";

    // Typed with a dash and a small letter, yet it has to match `code`, so every exchange also
    // covers the clean-up of the input.
    void type_code() { command({{"cmd", "pair_code"}, {"code", "2345-678v"}}); }
    void found(std::string_view host = Phone::address) { phone.link_up(Lan, "code", host); }

    /// Plays the exchange as a phone that shows `shown`, and that hands out its offer whatever our proof.
    bool exchange(std::string_view shown) {
        // Needs a pc1 that was already sent, so `type_code` and `found` come before this.
        const core::PhoneWithCode side{shown, slice<32>(*unb64(phone.last("pc1")["e"].text())),
                                       phone.qr_text()};
        phone.send_plain({{"t", "pc2"}, {"e", b64(side.share)}});
        phone.send_plain({{"t", "pc4"}, {"d", b64(side.answer)}});
        // The proofs are equal only if the engine's code is the one the phone shows.
        return phone.last("pc3")["mac"] == b64(side.expected_proof);
    }

    void refuse(std::string_view reason) {
        phone.send_plain({{"t", "pc2"}, {"e", b64(core::random(32))}});
        phone.send_plain({{"t", "pc_err"}, {"err", reason}});
    }

    [[nodiscard]] Json error() const { return view("link")["pair_error"]; }
};

TEST_F(PairingByCode, IsCheckedAsItIsTyped) {
    // "2345678V" and "2345678W" differ only in the last character, and only the first passes: a
    // slip is noticed before any phone is asked.
    for (const auto& [text, state] : {std::pair{"", "empty"},
                                      {"234", "short"},
                                      {"2345678V2", "long"},
                                      {"0", "char"},
                                      {"2345678W", "typo"},
                                      {code, "ok"}}) {
        EXPECT_EQ(view("code_check", text)["state"], state);
    }
    command({{"cmd", "pair_code"}, {"code", "2345678W"}});
    EXPECT_EQ(view("link")["pairing"], false);
}

TEST_F(PairingByCode, AsksOnePhoneAfterTheOtherAndPairsOnTheSameConnection) {
    type_code();
    feed(In::Connected{182});
    EXPECT_THAT(emitted<BleCmd::Disconnect>(), SizeIs(1));

    // The first phone stays silent for 4 s and the second proves another code. The silent one may
    // still be right, so it goes to `behind`; the second is ruled out and goes to `skip`.
    found("10.0.0.1");
    advance(4s);
    found("10.0.0.2");
    EXPECT_FALSE(exchange("22222222"));
    EXPECT_EQ(phone.count("pair"), 0);
    const auto next = emitted<LanCmd::PairCode>().back();
    EXPECT_THAT(next.behind, ElementsAre(core::Place{"10.0.0.1", Phone::port}));
    EXPECT_THAT(next.skip, ElementsAre(core::Place{"10.0.0.2", Phone::port}));

    found();
    EXPECT_TRUE(exchange(code));
    EXPECT_THAT(notes(), Contains("pair code: right, 4 s after it was typed"));
    EXPECT_EQ(phone.count("pair"), 1);
    phone.send_plain({{"t", "pair_ok"}});
    phone.shake_hands();
    EXPECT_EQ(view("link")["phase"], "secure");
}

TEST_F(PairingByCode, AnOfferThatLosesItsLinkIsTriedFirstWhereThePhoneAnswered) {
    type_code();
    found("10.0.0.7");
    exchange(code);
    phone.disconnect();
    EXPECT_THAT(emitted<LanCmd::Pair>().at(0).addrs, ElementsAre("10.0.0.7", Phone::address));
}

TEST_F(PairingByCode, AfterARefusalOtherPhonesGetALastChance) {
    struct Case {
        const char* refusal;
        Duration last_chance;
        const char* error;
    };
    for (const Case& c :
         {Case{"wrong", 3s, "wrong code"}, {"locked", 8s, "code locked"}, {"closed", 8s, "code closed"}}) {
        type_code();
        found();
        refuse(c.refusal);
        // One millisecond early there is no error yet. From the second case on, this also shows
        // that typing a code clears the error of the round before.
        advance(c.last_chance - 1ms);
        EXPECT_EQ(error(), nullptr);
        advance(1ms);
        EXPECT_EQ(error(), c.error);
        EXPECT_EQ(view("link")["phase"], "unpaired");
    }
}

TEST_F(PairingByCode, TwoWrongGuessesEndTheSearchAtOnce) {
    type_code();
    for (const char* host : {"10.0.0.1", "10.0.0.2"}) {
        found(host);
        refuse("wrong");
    }
    EXPECT_EQ(error(), "wrong code");

    clear();
    // The search is over, so a link that still comes up is dropped without a word to the phone.
    found();
    EXPECT_THAT(emitted<LanCmd::Disconnect>(), SizeIs(1));
    EXPECT_THAT(phone.heard, IsEmpty());
}

TEST_F(PairingByCode, SaysHowFarASearchGotBeforeItRanOut) {
    type_code();
    advance(26s);
    EXPECT_EQ(error(), "no phone for the code");

    type_code();
    // A phone found at 24 s extends the search: it fails just after 34 s, where one that found
    // nobody has failed by 26 s.
    advance(24s);
    found();
    phone.disconnect();
    advance(10s);
    EXPECT_EQ(error(), nullptr);
    advance(1ms);
    EXPECT_EQ(error(), "found, not linked");

    type_code();
    // Two silences of 4 s, then the last chance of 3 s: 11 s in all.
    for (int silence = 0; silence < 2; ++silence) {
        found();
        advance(4s);
    }
    advance(3s);
    EXPECT_EQ(error(), "no answer to the code");
}

TEST_F(PairingByCode, GivesUpTheSessionButNotThePairing) {
    pair(Bluetooth);
    clear();
    type_code();
    EXPECT_THAT(emitted<BleCmd::Disconnect>(), SizeIs(1));
    EXPECT_EQ(view("link")["phase"], "searching");
    phone.disconnect();
    EXPECT_THAT(emitted<LanCmd::PairCode>(), SizeIs(1));

    command({{"cmd", "pair_cancel"}});
    EXPECT_THAT(emitted<LanCmd::Search>(), SizeIs(1));
    // The earlier pairing still opens the gate, so typing a code had not erased it.
    phone.connect();
    EXPECT_EQ(view("link")["gate"], true);
}

}  // namespace
}  // namespace kavex::engine
