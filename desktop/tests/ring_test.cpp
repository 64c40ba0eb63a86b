/*
 * Checks the ring tone's samples, then what a call brings up and takes away. A ring reaches the
 * shell as a notification event and a call state; the shell answers with tone, panel and
 * notification, depending on who has the keyboard, the lock and the speaker. Later call states, or
 * the user's own answer, must undo these. The tests read the outcome from the fakes, where ringing
 * returns to 0 once the tone has stopped.
 */
#include <span>

#include "ring_tone.hpp"
#include "shell_fixture.hpp"

namespace kavex::desktop {
namespace {

TEST(RingTone, StartsFromSilenceAndEndsInARest) {
    const auto tone = ring_tone();
    ASSERT_EQ(tone.size(), 132300U);
    EXPECT_EQ(tone[0], 0);
    // Computed apart from the program: the first note alone, and three notes together.
    EXPECT_NEAR(tone[1000], -5812, 3);
    EXPECT_NEAR(tone[16000], 2169, 3);
    // The notes end before sample 75852, and the remaining 56448 samples are silence.
    EXPECT_THAT(std::span{tone}.subspan(75852), testing::Each(0));
}

using RingTest = ShellTest;

TEST_F(RingTest, AUserAtTheWindowGetsOnlyTheTone) {
    ring();
    EXPECT_EQ(services.ringing, 1);
    EXPECT_FALSE(panel.visible());
    EXPECT_THAT(notifier.shown, IsEmpty());
}

TEST_F(RingTest, ALockedScreenIsNotifiedEvenWithOurWindowInFront) {
    // The fixture's main window still has the keyboard, but behind a lock the user cannot see it.
    services.is_locked = true;
    ring();
    EXPECT_EQ(notifier.only().kind, toast::Kind::Call);
}

TEST_F(RingTest, AMissedCallTakesAwayAllThatItBroughtUp) {
    // Do not disturb covers texts and missed calls, not a ringing call.
    invoke("set_dnd", {{"on", true}});
    look_away();
    ring();
    // The panel comes up without taking the keyboard, so it does not catch what the user is typing
    // elsewhere.
    EXPECT_TRUE(panel.visible() && !panel.focused());
    EXPECT_EQ(heard("panel_shown").at(0)["ring"], true);
    // The tone is already sounding, so the notification keeps quiet.
    EXPECT_TRUE(notifier.only().silent);

    call("ended");
    EXPECT_FALSE(services.ringing || panel.visible());
    EXPECT_THAT(notifier.shown, IsEmpty());
}

TEST_F(RingTest, TheCallIsShownBeforeTheSpeakerAnswersAndEndsTheToneEvenBeforeItBegins) {
    const Json incoming{{"ev", "notify"}, {"kind", "call"}, {"title", "Ann"}, {"peer", "+1555"}};
    for (const char* outcome : {"active", "ended"}) {
        look_away();
        // Goes to the shell directly because event() would settle, and settling runs the workers
        // that start the sound.
        shell->on_event(incoming);
        loop.advance(0s);  // the sound server has not answered yet
        EXPECT_TRUE(panel.visible() && notifier.only().silent) << outcome;

        // This settles, so the sound request still waiting is carried out or dropped here. Either
        // way no tone may be left over.
        call(outcome);
        EXPECT_EQ(services.ringing, 0) << outcome;
    }
}

TEST_F(RingTest, WithoutASpeakerTheNotificationMakesTheSound) {
    services.has_speaker = false;
    look_away();
    ring();
    EXPECT_FALSE(notifier.only().silent);
}

TEST_F(RingTest, ThePanelStaysForAUserWhoIsInIt) {
    // The panel stays if the user is in it, or if the call goes on and no other window of ours has
    // the keyboard. A null keyboard leaves the user in another application.
    const struct {
        const char* what;
        FakeWindow* keyboard;
        const char* outcome;
        bool stays;
    } cases[] = {
        {"answered in the panel", &panel, "active", true},
        {"answered elsewhere", nullptr, "active", true},
        {"answered in the main window", &main, "active", false},
        {"missed while in the panel", &panel, "ended", true},
    };
    for (const auto& [what, keyboard, outcome, stays] : cases) {
        restart();
        look_away();
        ring();
        if (keyboard) keyboard->focus(true);
        call(outcome);
        EXPECT_EQ(panel.visible(), stays) << what;
        EXPECT_FALSE(services.ringing) << what;
    }
}

TEST_F(RingTest, APanelThatLosesTheKeyboardStaysUntilTheRingEnds) {
    tray.on.click({});
    ring();
    // Outside a call, losing the keyboard hides the panel at once; a ringing call puts that off
    // until its end.
    look_away();
    EXPECT_TRUE(panel.visible());
    call("ended");
    EXPECT_FALSE(panel.visible());
}

TEST_F(RingTest, DecliningIsQuietBeforeThePhoneConfirms) {
    const Json hangup{{"cmd", "hangup"}};
    const std::function<void()> ways[] = {[&] { notifier.press("Decline"); },
                                          [&] { tray.on.menu("decline"); },
                                          [&] { invoke("command", {{"cmd", hangup}}); }};
    for (const auto& decline : ways) {
        look_away();
        ring();
        panel.focus(true);
        decline();
        settle();
        EXPECT_THAT(std::exchange(runtime.commands, {}), ElementsAre(hangup));
        EXPECT_FALSE(services.ringing || panel.visible());
        EXPECT_THAT(notifier.shown, IsEmpty());
        // The phone's confirmation comes after everything is already quiet, and clears the call
        // for the next way.
        call("ended");
    }
}

TEST_F(RingTest, AnsweringShowsTheCallButOnlyWhileItRings) {
    main.on.close();
    ring();
    // Kept because the notification is gone once the call is answered. Using it again then stands
    // for a late press, which must not send a second answer.
    const auto answer = notifier.only().buttons.at(0).action;
    notifier.on.response(answer, "");
    EXPECT_TRUE(panel.focused() && !main.visible());
    call("active");
    notifier.on.response(answer, "");
    EXPECT_THAT(runtime.commands, ElementsAre(Json{{"cmd", "answer"}}));
}

TEST_F(RingTest, WithoutAPanelTheMainWindowComesUpAndGoesBack) {
    restart(false);
    EXPECT_TRUE(tray.menu_on_click);
    for (const bool was_open : {true, false}) {
        // Looking away leaves the window open behind others, while closing hides it. The end of
        // the ring must restore whichever it was.
        was_open ? look_away() : main.on.close();
        ring();
        EXPECT_TRUE(main.visible() && main.on_top && !main.focused());
        call("ended");
        EXPECT_EQ(main.visible(), was_open);
        EXPECT_FALSE(main.on_top);
    }
}

TEST_F(RingTest, ABlockedMicrophoneIsToldOnceInEachCall) {
    services.microphone = {};
    ring();
    EXPECT_THAT(heard("audio"), IsEmpty());
    // The first four states span two calls: one report comes for the call that connects, none more
    // when it turns active, and "ended" makes way for another at "dialing". Ringing alone reports
    // nothing.
    for (const char* state : {"connecting", "active", "ended", "dialing"}) call(state);
    const Json blocked{{"ev", "audio"}, {"what", "mic"}, {"ok", false}, {"why", "blocked"}};
    EXPECT_THAT(heard("audio"), ElementsAre(blocked, blocked));
}

}  // namespace
}  // namespace kavex::desktop
