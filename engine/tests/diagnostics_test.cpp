/*
 * Exercises two dialogues with the phone: handing it the engine's log, and showing a debugging QR
 * code that it sends. A log relay starts with an offer or a question, needs the user's
 * confirmation and the phone's lg_go, then sends numbered parts by segment until lg_end. The
 * phone's closing message decides the outcome. Both fixtures start from a paired engine and play
 * the phone's half by hand.
 */
#include "fixtures.hpp"

namespace kavex::engine {
namespace {

using testing::HasSubstr;

struct LogRelaying : PairedEngine {
    LogRelaying() { phone.send(phone.device.set("lgr", 1)); }

    // The id is the same in all of these messages, so they speak of one relay; a test that offers
    // the log itself has to read the id from lg_offer.
    void say(std::string_view type, Json fields = {}) { phone.send(fields.set("t", type).set("id", "ab12")); }
    [[nodiscard]] Json stage() const { return view("log")["stage"]; }

    // Random commands deflate little, so forty of them push the log into a second segment. The
    // last command adds a phone number, which the masking test looks for. The question has to come
    // before log_confirm, which answers it.
    void confirm_a_long_log() {
        for (int i = 0; i < 40; ++i) command({{"cmd", b64(core::random(60))}});  // each is noted as unknown
        command({{"cmd", "call +1 555 010 0199"}});
        say("lg_ask", {{"name", "Pixel"}});
        command({{"cmd", "log_confirm"}});
    }

    /// The segment as the phone would put it together.
    [[nodiscard]] std::string segment(int page) const {
        Bytes deflated;
        for (const Json& part : phone.all("lg_part")) {
            if (part["pg"] != page) continue;
            // Part 0 starts the segment over. A segment begun again after a lost link would
            // otherwise be appended to its first attempt and not inflate.
            if (part["i"] == 0) deflated.clear();
            append(deflated, *unb64(part["d"].text()));
        }
        return std::string{text_of(core::inflate(deflated).value())};
    }
};

TEST_F(LogRelaying, TheMaskedLogGoesOutSlowlyAndResumesAfterALostLink) {
    confirm_a_long_log();
    EXPECT_EQ(phone.last("lg_yes")["pgs"], 2);
    say("lg_go");
    advance(500ms);
    // Half a second lets just six parts out, so the test can cut the link while the relay is still
    // under way.
    EXPECT_EQ(phone.count("lg_part"), 6);

    reconnect(Bluetooth);
    EXPECT_EQ(stage(), "waiting");
    // Segments count from 0, so the phone asks to go on with the second one; the first is put
    // together from parts heard before the link was lost.
    say("lg_go", {{"pg", 1}});
    advance(10s);
    EXPECT_EQ(phone.last("lg_end")["cnt"], phone.count("lg_part"));
    EXPECT_THAT(segment(0),
                HasSubstr("phase: Secure, gate: true, wifi path: false\nbridge: model Test phone / os ?\n"));
    EXPECT_THAT(segment(1), HasSubstr("button: unknown call"));
    // The word before the number survives, so the number was masked rather than the whole line
    // left out.
    EXPECT_THAT(segment(1), Not(HasSubstr("555 010")));

    // Having sent everything is not yet success: the last percent waits for the phone's lg_done.
    EXPECT_EQ(view("log")["percent"], 99);
    say("lg_done", {{"ok", true}, {"code", "K7"}});
    EXPECT_EQ(view("log")["percent"], 100);
    EXPECT_EQ(view("log")["android"], (Json{{"state", "sent"}, {"code", "K7"}}));
}

TEST_F(LogRelaying, NothingLeavesWithoutConsentOrDuringACall) {
    say("lg_ask");
    // This go comes before the user's consent and has no effect. The one after the dial moves the
    // stage to sending, yet no part leaves while the call lasts.
    say("lg_go");
    advance(1s);
    command({{"cmd", "log_confirm"}});
    command({{"cmd", "dial"}, {"to", "5550100"}});
    say("lg_go");
    advance(1s);
    EXPECT_EQ(stage(), "sending");
    EXPECT_EQ(phone.count("lg_part"), 0);
}

TEST_F(LogRelaying, ThePhonesLastWordDecidesHowItEnds) {
    // An ok with a reason means the phone kept the log for later. An ok with neither a reason nor
    // a code counts as failed, since a delivered log comes with a code.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"lg_done", {{"ok", true}, {"why", "later"}}, "kept"},
        {"lg_done", {{"ok", true}}, "failed"},
        {"lg_no", {{"why", "busy"}}, "refused"},
        {"lg_stop", {}, "idle"},
    };
    for (const auto& [type, fields, ending] : cases) {
        confirm_a_long_log();
        say(type, fields);
        EXPECT_EQ(stage(), ending);
    }
}

TEST_F(LogRelaying, AnOfferThatIsNotAnsweredFails) {
    command({{"cmd", "log_offer"}});
    advance(11s);
    EXPECT_TRUE(noted("WARN log relay: failed (no answer to the offer) at segment 1 of 1"));
    // The phone is told to stop under the offer's own id, so it can tell which offer has lapsed.
    EXPECT_EQ(phone.last("lg_stop")["id"], phone.last("lg_offer")["id"]);
}

TEST_F(LogRelaying, AStopMadeOfflineIsToldAtTheNextSession) {
    confirm_a_long_log();
    phone.disconnect();
    // The phone cannot hear this now, so the stop is held back and sent once when the session
    // returns.
    command({{"cmd", "log_cancel"}});
    phone.connect();
    EXPECT_EQ(phone.count("lg_stop"), 1);
}

struct DebuggingQr : PairedEngine {
    void show(std::string_view qr) {
        phone.send({{"t", "adb_qr"}, {"id", "q"}, {"qr", qr}, {"text", " "}, {"wd", " WLAN "}});
    }
};

TEST_F(DebuggingQr, OnlyAndroidsOwnFormIsShown) {
    // Refused in turn: another network type, a control character in the name, and a text of 121
    // characters (13 + 106 + 2).
    for (const std::string& text : {std::string{"WIFI:T:WPA;S:x;;"}, std::string{"WIFI:T:ADB;S:\n;;"},
                                    "WIFI:T:ADB;S:" + std::string(106, 'x') + ";;"}) {
        show(text);
        EXPECT_TRUE(view("adbqr").is_null()) << text;
    }
    show("WIFI:T:ADB;S:;;");
    const Json shown = view("adbqr");
    // The phone's label was blank, so a default stands in; the other label is merely trimmed.
    EXPECT_EQ(shown["button"], "Pair device with QR code");
    EXPECT_EQ(shown["wireless"], "WLAN");
    EXPECT_THAT(shown["rows"].items(), SizeIs(25));
    // Seven dark modules and a light one are the top edge of a QR finder pattern, which shows that
    // the rows start at the corner without a margin.
    EXPECT_TRUE(shown["rows"].at(0).text().starts_with("11111110"));
}

TEST_F(DebuggingQr, ShowsItsResultBrieflyAndTellsThePhoneOnlyOfAnEarlyClose) {
    show("WIFI:T:ADB;S:a;P:b;;");
    phone.send({{"t", "adb_qr_end"}, {"id", "q"}, {"ok", true}});
    // The result stays for 2.5 seconds: still there at 2499 ms, gone one millisecond later.
    advance(2499ms);
    EXPECT_EQ(view("adbqr")["stage"], "paired");
    advance(1ms);
    EXPECT_TRUE(view("adbqr").is_null());

    show("WIFI:T:ADB;S:a;P:b;;");
    command({{"cmd", "adb_qr_close"}});
    // The count spans both codes, so the first one, which ended by itself, sent no close.
    EXPECT_EQ(phone.count("adb_qr_close"), 1);
}

}  // namespace
}  // namespace kavex::engine
