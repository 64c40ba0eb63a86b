/*
 * Runs the shell against the fakes and checks which events become notifications, what a response
 * to them does, and when updates are asked for and announced. The fixture's helpers send events
 * in, and the results are read from the fake notifier, windows, runtime and services. The rules
 * for comparing versions are tested on newer() directly. UpdateTest restarts after it sets a host,
 * because the shell posts its first check while it is being built.
 */
#include "shell_fixture.hpp"
#include "update.hpp"

namespace kavex::desktop {
namespace {

using AlertsTest = ShellTest;

TEST_F(AlertsTest, TextsAndMissedCallsNotifyOnlyAUserWhoIsNotLooking) {
    const struct {
        // The window that has the keyboard, or null if neither has.
        FakeWindow* keyboard;
        bool locked;
        bool muted;
        // A locked screen counts as not looking even with the keyboard in a window, and muting
        // outweighs both.
        bool notifies;
    } cases[] = {
        {&main, false, false, false}, {&panel, false, false, false}, {nullptr, false, false, true},
        {&main, true, false, true},   {nullptr, false, true, false}, {&main, true, true, false},
    };
    for (const auto& c : cases) {
        restart();
        // A restarted shell has the keyboard in its main window, so the other cases take it away
        // first; the click then opens the panel.
        if (c.keyboard != &main) look_away();
        if (c.keyboard == &panel) tray.on.click({});
        services.is_locked = c.locked;
        invoke("set_dnd", {{"on", c.muted}});
        notify("sms");
        notify("missed");
        // Emptied for the next case; the two expected are the text and the missed call.
        EXPECT_THAT(std::exchange(notifier.shown, {}), SizeIs(c.notifies ? 2 : 0)) << "case " << &c - cases;
        // The pages hear of both in every case, muted or not.
        EXPECT_THAT(heard("notify"), SizeIs(2));
        EXPECT_EQ(panel.events.back()["kind"], "missed");
    }
}

TEST_F(AlertsTest, WhatIsSeenElsewhereIsWithdrawn) {
    look_away();
    notify("sms");
    notify("missed");
    event({{"ev", "texts_seen"}, {"keys", Json::array({7, "555"})}});
    // The text's notification is gone by now, so the click lands on the missed call.
    notifier.click();
    EXPECT_THAT(heard("goto"), ElementsAre(Json{{"ev", "goto"}, {"tab", "calls"}, {"missed", true}}));
    notifier.press("Call Back");
    EXPECT_THAT(runtime.commands, ElementsAre(Json{{"cmd", "dial"}, {"to", "+1555"}}));
    changed("missed_clear");
    EXPECT_THAT(notifier.shown, IsEmpty());
}

TEST_F(AlertsTest, AReplyIsSentAndMarksTheConversationReadUnlessTheSenderHasALetter) {
    look_away();
    notify("sms");
    notifier.press("Reply", "Soon");
    // Sent straight to the handler, as no notification from this sender was shown. The reply is
    // not sent; the conversation is opened instead.
    notifier.on.response(toast::args("reply", "Bank24"), "STOP");
    EXPECT_THAT(runtime.commands, ElementsAre(Json{{"cmd", "send_sms"}, {"to", "+1555"}, {"body", "Soon"}},
                                              Json{{"cmd", "read"}, {"peer", "+1555"}}));
    EXPECT_EQ(heard("goto").at(0)["peer"], "Bank24");
}

TEST_F(AlertsTest, ThePhonesQuestionsBringTheWindowForward) {
    const std::function<void()> questions[] = {[&] { notify("fileoffer"); }, [&] { notify("logask"); },
                                               [&] { changed("adbqr", {{"stage", "waiting"}}); }};
    for (const auto& ask : questions) {
        // Hidden anew each time, so that each question has to bring the window back by itself.
        main.on.close();
        // A finished pairing asks nothing and must leave the window hidden.
        changed("adbqr", {{"stage", "paired"}});
        EXPECT_FALSE(main.visible());
        ask();
        EXPECT_TRUE(main.focused());
    }
    EXPECT_THAT(notifier.shown, IsEmpty());
}

Json offer(const char* version, const char* status = "live") {
    return {{"clients", {{"linux", {{"version", version}, {"status", status}}}}}};
}

TEST(Newer, WantsALiveVersionAboveOurs) {
    EXPECT_EQ(newer(offer(" 1.9.2 "), "linux", "1.9.1"), "1.9.2");
    for (const char* version : {"1.10", "2"}) EXPECT_EQ(newer(offer(version), "linux", "1.9.1"), version);
    // In turn: equal, older, four parts, an empty part, a letter, a sign, six digits, and nothing
    // at all.
    for (const char* version : {"1.9.1", "1.9.0", "2.0.0.1", "2..2", "v2", "+2", "123456.0", ""}) {
        EXPECT_EQ(newer(offer(version), "linux", "1.9.1"), std::nullopt) << version;
    }
    EXPECT_EQ(newer(offer("2", "Live"), "linux", "1.9.1"), std::nullopt);
    EXPECT_EQ(newer(offer("2"), "mac", "1.9.1"), std::nullopt);
}

struct UpdateTest : ShellTest {
    UpdateTest() {
        setup.site = {.update_host = "api.example", .download_host = "www.example"};
        restart();
    }
};

TEST_F(UpdateTest, AsksAfterAMinuteThenDailyAndSoonerAfterSilence) {
    loop.advance(59s);
    EXPECT_THAT(services.programs, IsEmpty());
    loop.advance(1s);
    EXPECT_THAT(services.programs, ElementsAre(ElementsAre("/usr/bin/curl", "-q", "-fsS", "--proto", "=https",
                                                           "--max-time", "20", "--max-filesize", "262144",
                                                           "https://api.example/v1/app/android/latest")));
    services.program_output = "{}";
    // The first question got no output, so the second comes 2 hours later. It gets "{}" and the
    // third is due 24 hours after that, one hour beyond this step.
    loop.advance(2h + 23h);
    EXPECT_THAT(services.programs, SizeIs(2));
    loop.advance(1h);
    EXPECT_THAT(services.programs, SizeIs(3));

    setup.site = {};
    restart();
    loop.advance(48h);
    EXPECT_THAT(services.programs, SizeIs(3)) << "there is no site to ask";
}

TEST_F(UpdateTest, AVersionCountsAsToldOnlyOnceItsNotificationWasTaken) {
    services.program_output = offer("99.1").dump();
    notifier.refuses = true;
    loop.advance(60s);
    // The preferences name the version although its notification was refused.
    EXPECT_EQ(invoke("native_prefs")["update"], "99.1");
    EXPECT_EQ(read("update_told"), "(none)");

    notifier.refuses = false;
    loop.advance(24h);
    EXPECT_EQ(notifier.only().title, "Kavex 99.1 is out.");
    notifier.click();
    EXPECT_THAT(services.opened, ElementsAre("open https://www.example/download"));

    notifier.shown.clear();
    // The same version is offered again, but the marker now holds it.
    loop.advance(24h);
    EXPECT_THAT(notifier.shown, IsEmpty());
    // Once it is no longer live, the next answer clears it from the preferences too.
    services.program_output = offer("99.1", "withdrawn").dump();
    loop.advance(24h);
    EXPECT_EQ(invoke("native_prefs")["update"], nullptr);
}

}  // namespace
}  // namespace kavex::desktop
