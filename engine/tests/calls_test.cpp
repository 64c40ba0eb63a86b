/*
 * Takes single calls through their whole course by feeding the phone's messages, the window's
 * commands and sound, then checking the view, the messages sent and the saved state. A call rings
 * or dials, connects, becomes active and stays on view for a moment once it has ended. The later
 * tests cover the reports on the audio channel and the count of missed calls, which outlives the
 * calls themselves. Most steps depend on the clock, which moves only when a test advances it.
 */
#include "call_fixture.hpp"

namespace kavex::engine {
namespace {

using OneCall = CallFixture;

TEST_F(OneCall, RingsIsAnsweredCarriesVoiceBothWaysAndEnds) {
    reconnect(Bluetooth);
    phone.send({{"t", "ring"}, {"id", "c1"}, {"num", "555"}, {"name", "Ada"}});
    EXPECT_THAT(emitted<Out::Notify>(), ElementsAre(testing::FieldsAre("call", "Ada", "", "555", "")));
    EXPECT_EQ(phone.count("rang"), 0);
    // The microphone stays closed while the phone is only ringing.
    speak();
    EXPECT_THAT(phone.heard_audio, IsEmpty());

    command({{"cmd", "answer"}});
    EXPECT_EQ(phone.last("answer"), (Json{{"t", "answer"}, {"id", "c1"}, {"rk", 1}}));
    EXPECT_TRUE(emitted<Out::Voice>().back().on);
    EXPECT_EQ(state(), "connecting");

    feed(In::Audio{sound()});
    speak();
    EXPECT_EQ(state(), "active");
    EXPECT_THAT(emitted<Out::Play>().at(0).samples, SizeIs(320));
    EXPECT_THAT(phone.heard_audio, SizeIs(1));
    // Only `#` goes out: two keys at once, a letter and an empty string are dropped.
    for (const char* key : {"#", "12", "a", ""}) command({{"cmd", "dtmf"}, {"d", key}});
    EXPECT_THAT(phone.all("dtmf"), ElementsAre(Json{{"t", "dtmf"}, {"id", "c1"}, {"d", "#"}}));

    advance(10s);
    EXPECT_EQ(phone.count("answer"), 1);
    // Ten seconds of an active call with a signal every 250 ms make 40.
    EXPECT_THAT(changed(), Contains("call_time").Times(40));

    phone_says("end");
    EXPECT_FALSE(emitted<Out::Voice>().back().on);
    EXPECT_THAT(notes(), Contains("call ended (end): voice in=1 out=1 lost=0 heard_sound=true"));
    EXPECT_EQ(saved_json()["open_call"], nullptr);
    EXPECT_EQ(view("missed"), 0);
    // An ended call stays on view for 2.5 s and is gone one millisecond later.
    advance(2500ms);
    EXPECT_EQ(state(), "ended");
    advance(1ms);
    EXPECT_EQ(view("call"), nullptr);
}

TEST_F(OneCall, AnAnswerIsRepeatedUntilVoiceComesButNotForEver) {
    take_call();
    EXPECT_EQ(phone.count("rang"), 1);
    // Repeated rings bring the answer out again, but only twice: the first answer and two repeats
    // make three.
    for (int again = 0; again < 5; ++again) ring();
    EXPECT_EQ(phone.count("answer"), 3);

    // With no sound from the phone the call still counts as active after 5 s.
    advance(4999ms);
    EXPECT_EQ(state(), "connecting");
    advance(1ms);
    EXPECT_EQ(state(), "active");
    advance(20s);
    // The repeats go on by time while no voice comes, and then stop at six in all.
    EXPECT_EQ(phone.count("answer"), 6);

    phone_says("end");
    // `set` changes the phone's own `device`, so the feature stays off for the rest of the test.
    phone.send(phone.device.set("off", Json::array({"answer_again"})));
    clear();
    take_call();
    advance(20s);
    EXPECT_EQ(phone.count("answer"), 1);
}

TEST_F(OneCall, DecliningEndsItAtOnceAndKeepsItFromRingingAgain) {
    ring();
    command({{"cmd", "hangup"}});
    EXPECT_EQ(view("call")["why"], "declined");
    advance(20s);
    EXPECT_EQ(phone.count("hangup"), 3);

    // The same id rings once more after the decline. It gets a fourth hang-up, and neither a call
    // nor a second notice appears.
    ring();
    EXPECT_EQ(phone.count("hangup"), 4);
    EXPECT_EQ(view("call"), nullptr);
    EXPECT_THAT(emitted<Out::Notify>(), SizeIs(1));
}

TEST_F(OneCall, HangingUpWaitsForThePhoneWhichMayHaveAQuestion) {
    dial();
    phone_says("answered");
    command({{"cmd", "hangup"}});
    // Without the phone's `end` the call stays active, and the hang-up has gone out three times.
    advance(9s);
    EXPECT_EQ(phone.count("hangup"), 3);
    EXPECT_EQ(state(), "active");

    phone_says("end", {{"ask", 1}});
    // Far longer than the 2.5 s for which an ended call is shown: the open question keeps it on
    // view until it is answered.
    advance(10s);
    EXPECT_EQ(view("call")["ask"], true);
    command({{"cmd", "heard"}, {"ok", true}});
    EXPECT_EQ(phone.last("heard"), (Json{{"t", "heard"}, {"id", phone.last("dial")["id"]}, {"ok", true}}));
    advance(1ms);
    EXPECT_EQ(view("call"), nullptr);
}

TEST_F(OneCall, AHangUpThatThePhoneMissesSilencesTheCallAtOnceAndEndsItSoonAfter) {
    struct Way {
        Phone::Over link;
        bool wifi;
    };
    // The same course must hold on Bluetooth, on the relay, and on the local network with sound
    // over Wi-Fi.
    for (const auto& [link, wifi] : {Way{Bluetooth, false}, Way{Relay, false}, Way{Lan, true}}) {
        reconnect(link);
        take_call();
        if (wifi) {
            phone.send(
                *Json::parse(R"({"t":"wv_where","ip":["10.0.0.5"],"port":4000,"key":"AAECAwQFBgc="})"));
            feed(WifiIn::Answered{});
        }
        const auto phone_speaks = [&] { wifi ? feed(WifiIn::Audio{sound()}) : feed(In::Audio{sound()}); };
        phone_speaks();
        speak();
        ASSERT_THAT(phone.heard_audio, SizeIs(1)) << view("link");
        clear();

        command({{"cmd", "hangup"}});
        EXPECT_THAT(emitted<Out::Voice>(), ElementsAre(testing::Field(&Out::Voice::on, false)));
        // These frames are neither sent nor played, and they don't count either: the summary below
        // still says one in and one out.
        for (int frame = 0; frame < 3; ++frame) {
            speak();
            phone_speaks();
        }
        advance(9999ms);
        EXPECT_THAT(phone.heard_audio, IsEmpty()) << "neither sound nor reports";
        EXPECT_THAT(emitted<Out::Play>(), IsEmpty());
        EXPECT_EQ(phone.count("hangup"), 3);
        EXPECT_EQ(state(), "active");

        // Every round of the loop expects the same line, so only notes added from here on are
        // searched.
        const auto before = static_cast<std::ptrdiff_t>(notes().size());
        advance(1ms);
        EXPECT_EQ(view("call")["why"], "end");
        EXPECT_THAT(std::vector(notes().begin() + before, notes().end()),
                    Contains("call ended (end): voice in=1 out=1 lost=0 heard_sound=true"));
        EXPECT_EQ(saved_json()["open_call"], nullptr);
        EXPECT_EQ(view("missed"), 0);
        EXPECT_THAT(emitted<Out::Notify>(), IsEmpty());

        const Json ended = view("call");
        const std::size_t noted = notes().size();
        clear();
        // The phone's `end` comes after the engine has closed the call itself. It changes nothing:
        // not the reason, no question, no new note.
        phone_says("end", {{"why", "declined_elsewhere"}, {"ask", 1}});
        EXPECT_EQ(view("call"), ended);
        EXPECT_THAT(changed(), IsEmpty());
        EXPECT_EQ(notes().size(), noted);
        advance(2501ms);
        EXPECT_EQ(view("call"), nullptr);
    }
}

TEST_F(OneCall, AQuestionAboutACallThatIsOverReachesTheWindow) {
    dial();
    phone_says("call_failed");
    clear();
    // Unlike a late `end` after a hang-up, this one follows a failure that the phone reported, so
    // its question is still shown.
    phone_says("end", {{"ask", 1}});
    EXPECT_THAT(changed(), ElementsAre("call"));
    EXPECT_EQ(view("call")["ask"], true);
}

TEST_F(OneCall, DiallingNeedsANumberAnOpenGateAndAFreeLine) {
    // None of these holds a digit, so there is nothing to dial.
    for (const char* no_number : {"", "+", " + ", "Bank"}) command({{"cmd", "dial"}, {"to", no_number}});
    phone.send({{"t", "service"}, {"ok", false}});
    dial();
    phone.serve();
    EXPECT_EQ(phone.count("dial"), 0);

    dial();
    // The line is taken, so neither the second `dial` nor the other ring gets through, and the
    // `end` for `another` leaves this call alone.
    dial();
    ring("another");
    phone.send({{"t", "end"}, {"id", "another"}});
    ASSERT_EQ(phone.count("dial"), 1);
    EXPECT_EQ(phone.last("dial")["to"], "+15550100");
    // The phone has listed no SIMs, so the field is left out altogether.
    EXPECT_FALSE(phone.last("dial").contains("sim"));
    EXPECT_EQ(state(), "dialing");

    phone_says("call_failed", {{"err", "no service"}});
    EXPECT_EQ(view("call")["err"], "no service");
    EXPECT_EQ(view("call")["why"], "failed");
}

TEST_F(OneCall, TheSimIsTheCommandsElseTheChosenElseTheLowest) {
    const auto dialled_sim = [&](Json sim = {}) {
        command({{"cmd", "dial"}, {"to", "555"}, {"sim", std::move(sim)}});
        phone_says("end");
        return phone.last("dial")["sim"];
    };
    phone.send(phone.device.set("sims", *Json::parse(R"([{"slot":2},{"slot":1}])")));
    // The lowest slot wins, not the first in the list.
    EXPECT_EQ(dialled_sim(), 1);
    command({{"cmd", "call_sim"}, {"slot", 2}});
    EXPECT_EQ(dialled_sim(), 2);
    // Zero is a choice of its own and isn't mistaken for no choice, which is null.
    EXPECT_EQ(dialled_sim(0), 0);
    // Slot 7 isn't in the phone's list, so the lowest is used again, not the earlier choice of 2.
    command({{"cmd", "call_sim"}, {"slot", 7}});
    EXPECT_EQ(dialled_sim(), 1);
}

TEST_F(OneCall, TheFarEndsAnswerIsGuessedOnlyWhenThePhoneCannotReportIt) {
    reconnect(Bluetooth);
    dial();
    // Silence proves nothing; only audible sound is taken for an answer.
    feed(In::Audio{sound(ulaw_silence)});
    EXPECT_EQ(state(), "dialing");
    feed(In::Audio{sound()});
    EXPECT_EQ(state(), "active");
    phone_says("end");

    // Now the phone says that it reports answers, so neither `connected` nor sound moves the call
    // on. Only `answer_unknown` lets the engine guess again, and the answer is dated then, not
    // when the sound came.
    phone.send(phone.device.set("ans", 1));
    dial();
    phone_says("connected");
    phone_says("call_state", {{"s", "ringing"}});
    feed(In::Audio{sound()});
    advance(15s);
    EXPECT_EQ(state(), "dialing");
    EXPECT_EQ(view("call")["far_ringing"], true);
    phone_says("answer_unknown");
    advance(1ms);
    EXPECT_EQ(view("call")["answered_at"], now);
}

TEST_F(OneCall, ReportsTravelOnTheAudioChannel) {
    phone.device.set("fc", 1);
    phone.serve();
    // On the fixture's own link no reports are sent, even though the phone has `fc` set.
    advance(1s);
    EXPECT_THAT(phone.heard_audio, IsEmpty());

    // Two bytes of sequence number and two from an empty `voice_build` stand before the name, so
    // the count starts at byte 6.
    const auto last_report = [&] { return text_of(ByteView{phone.heard_audio.back()}.subspan(4, 2)); };
    reconnect(Bluetooth);
    advance(tick_interval);
    ASSERT_THAT(phone.heard_audio, SizeIs(1));
    EXPECT_EQ(last_report(), "rx");
    const auto count = read_little_endian<std::uint64_t>(phone.heard_audio.back(), 6);
    feed(In::Control{Bytes(7)});
    advance(tick_interval);
    advance(tick_interval);
    ASSERT_THAT(phone.heard_audio, SizeIs(3)) << "an unchanged count is repeated";
    EXPECT_EQ(read_little_endian<std::uint64_t>(phone.heard_audio.back(), 6), count + 7);

    dial();
    clear();
    advance(3s);
    ASSERT_THAT(phone.heard_audio, SizeIs(3));
    EXPECT_EQ(last_report(), "vq");
    // With `vq` turned off nothing more is sent, which also shows that `rx` reports pause during a
    // call.
    phone.send(phone.device.set("off", Json::array({"vq"})));
    advance(3s);
    EXPECT_THAT(phone.heard_audio, SizeIs(3));
}

using MissedCall = CallFixture;

TEST_F(MissedCall, CountsOnlyWhenNobodyTookIt) {
    for (const char* why : {"answered_elsewhere", "declined_elsewhere"}) {
        ring(why);
        phone_says("end", {{"why", why}});
    }
    EXPECT_EQ(view("missed"), 0);
    // One notice for each ring and none for a missed call.
    EXPECT_THAT(emitted<Out::Notify>(), SizeIs(2));

    ring();
    phone_says("end");
    EXPECT_EQ(view("missed"), 1);
    EXPECT_EQ(emitted<Out::Notify>().back().kind, "missed");

    // Works on a copy, so sending the unchanged `device` below turns the badge back on. The count
    // was kept while the badge was hidden.
    phone.send(Json(phone.device).set("off", Json::array({"missed_badge"})));
    EXPECT_EQ(view("missed"), 0);
    phone.send(phone.device);
    EXPECT_EQ(notes().back(), "missed badge: unseen=1 (sync)");
}

TEST_F(MissedCall, IsSeenOnAllDevicesOnceItIsSeenOnOne) {
    const Json seen_there{{"t", "calls_seen"}, {"lids", Json::array({"c1"})}};
    ring("c1");
    phone_says("end");
    phone.send(seen_there);
    // Until the phone has announced `cs`, its word on seen calls is ignored.
    EXPECT_EQ(view("missed"), 1);
    phone.send(phone.device.set("cs", 1));
    phone.send(seen_there);
    EXPECT_EQ(view("missed"), 0);
    EXPECT_THAT(changed(), Contains("missed_clear"));

    ring("c2");
    phone_says("end");
    dial();
    // The badge clears at once, but the message to the phone waits until the current call has
    // ended.
    command({{"cmd", "calls_seen"}});
    EXPECT_EQ(view("missed"), 0);
    EXPECT_EQ(phone.count("calls_seen"), 0);
    phone_says("end");
    // `c1` isn't named, since the phone itself reported that one as seen.
    EXPECT_EQ(phone.last("calls_seen")["lids"], Json::array({"c2"}));

    reconnect(Lan);
    EXPECT_EQ(phone.count("calls_seen"), 2);
    // The phone's echo serves as the receipt. Without it the list is sent again on each new link;
    // after it, no more.
    phone.send(phone.last("calls_seen"));
    reconnect(Lan);
    EXPECT_EQ(phone.count("calls_seen"), 2);
}

}  // namespace
}  // namespace kavex::engine
