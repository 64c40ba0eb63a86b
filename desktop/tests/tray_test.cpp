/*
 * Reads the tray as the user would: icon, tooltip, title and the menu written out as text. Views
 * and labels change through events and commands, and menu items are pressed through the tray's own
 * handlers. The last tests take the tray away and move the fake clock, to see that a hidden window
 * comes back when nothing else could reopen it.
 */
#include "kavex_base/text.hpp"

#include "shell_fixture.hpp"

namespace kavex::desktop {
namespace {

using TrayTest = ShellTest;

TEST_F(TrayTest, ShowsTheLinkAndWhatIsPending) {
    EXPECT_EQ(tray.icon, TrayIcon::Disconnected);
    EXPECT_EQ(tray.tooltip, "Kavex");
    changed("link", {{"paired", true}, {"phase", "secure"}});
    EXPECT_EQ(tray.icon, TrayIcon::Connected);

    // An empty label is ignored, so the keypad keeps its built-in name, as do the items not
    // mentioned.
    invoke("set_native_labels", {{"labels", {{"status", "Pixel"}, {"calls", "Anrufe"}, {"keypad", ""}}}});
    unread(60);
    changed("missed", 39);
    EXPECT_EQ(tray.menu_text(),
              "<Pixel> | - | Kavex | Anrufe (39) | Keypad | Messages (60) | - | [ ] Mute text and "
              "missed-call alerts"
              " | [ ] Open at login | [ ] Menu bar only | Settings | - | Quit Kavex");
    EXPECT_EQ(tray.icon, TrayIcon::Alert);
    EXPECT_EQ(tray.tooltip, "Kavex — Pixel · 60 new texts · 39 missed calls");
    // The title adds both counts, 60 + 39 = 99, and stops there: one more missed call gives "99+".
    EXPECT_EQ(tray.title, "99");
    changed("missed", 40);
    EXPECT_EQ(tray.title, "99+");

    // A negative count and data of the wrong shape both count as none.
    changed("missed", -5);
    changed("threads", "nonsense");
    EXPECT_EQ(tray.title, "");
    // The badge gets the full sum, 100 where the title says "99+". The 60 is left once the missed
    // calls fall to none, and the first 0 is from the start.
    EXPECT_THAT(services.badges, ElementsAre(0, 60, 99, 100, 60, 0));
}

TEST_F(TrayTest, TheMenuHasTheControlsOfTheCall) {
    call("ringing");
    EXPECT_THAT(tray.menu_text(), StartsWith("<Incoming: Ann> | Answer | Decline | - |"));
    EXPECT_EQ(tray.icon, TrayIcon::Call);

    // An outgoing call that rings has nothing to answer, so it gets the controls of a running
    // call. With no name the number is shown.
    changed("call",
            {{"state", "ringing"}, {"outgoing", true}, {"muted", true}, {"name", ""}, {"number", "+1555"}});
    EXPECT_THAT(tray.menu_text(), StartsWith("<In a call: +1555> | End | [x] Mute | - |"));
    EXPECT_EQ(tray.tooltip, "Kavex — In a call");
    // The call is muted, so the mute item sends "on" as false. The last two items do not belong to
    // this call and send nothing.
    for (const char* id : {"mute", "end", "answer", "decline"}) tray.on.menu(id);
    EXPECT_THAT(runtime.commands, ElementsAre(Json{{"cmd", "mute"}, {"on", false}}, Json{{"cmd", "hangup"}}));

    call("ended");
    EXPECT_THAT(tray.menu_text(), StartsWith("<Kavex> | - |"));
}

TEST_F(TrayTest, TheTitleCountsTheCallsTimeAndLeavesTheMenuAlone) {
    unread(2);
    // The phone's clock is a second ahead, so the time first comes out negative and must show as
    // 00:00.
    const Json answered{{"answered_at", loop.wall_clock() + 1000}};
    call("connecting", answered);
    EXPECT_EQ(tray.title, "2");
    call("active", answered);
    EXPECT_EQ(tray.title, "00:00");

    const int menus = tray.menus_set;
    // After 8 s the call has lasted 7 s. The next wait brings it to 3,599,999 ms, the last instant
    // of 59:59, and 1 ms more makes the hour.
    for (const auto& [wait, title] :
         {std::pair<Duration, const char*>{8s, "00:07"}, {3'592'999ms, "59:59"}, {1ms, "1:00:00"}}) {
        loop.advance(wait);
        changed("call_time");
        EXPECT_EQ(tray.title, title);
    }
    // A menu set again at each tick could close or jump while the user has it open.
    EXPECT_EQ(tray.menus_set, menus);
}

TEST_F(TrayTest, ALongTooltipIsCutBetweenCharacters) {
    // Each of these letters takes two bytes in UTF-8, so a cut by bytes could split one. The limit
    // is 127 characters.
    invoke("set_native_labels", {{"labels", {{"status", to_utf8(std::u32string(200, U'ک'))}}}});
    EXPECT_EQ(char_count(tray.tooltip), 127U);
    EXPECT_TRUE(is_utf8(tray.tooltip));
}

TEST_F(TrayTest, AMenuItemOpensItsTab) {
    main.on.close();
    EXPECT_FALSE(main.visible());
    tray.on.menu("settings");
    EXPECT_TRUE(main.focused());
    EXPECT_THAT(heard("goto"), ElementsAre(Json{{"ev", "goto"}, {"tab", "settings"}, {"peer", nullptr}}));
}

TEST_F(TrayTest, TheQuitKeyClosesTheLeastThingFirst) {
    invoke("set_menu_bar_only", {{"on", true}});
    tray.on.click({});
    // The panel goes first, then the window. Only without menu-bar-only mode does the key on the
    // main window end the program.
    panel.on.quit_key();
    EXPECT_TRUE(!panel.visible() && main.visible());
    main.on.quit_key();
    EXPECT_TRUE(!main.visible() && !loop.ended);

    invoke("set_menu_bar_only", {{"on", false}});
    main.on.quit_key();
    EXPECT_TRUE(loop.ended);
}

TEST_F(TrayTest, TheWindowIsNeverLeftHiddenWithoutATray) {
    main.on.close();
    tray.host(false);
    // The tray is back within the ten seconds of grace, so the wait that its loss began must come
    // to nothing.
    loop.advance(1s);
    tray.host(true);
    loop.advance(10s);
    EXPECT_FALSE(main.visible()) << "the bar was only restarted";

    tray.host(false);
    loop.advance(10s);
    EXPECT_TRUE(main.visible());
    // With no tray to bring it back, hiding turns into minimizing.
    invoke("window_hide");
    EXPECT_TRUE(main.visible() && main.minimized());
}

TEST_F(TrayTest, ATrayThatIsGoneAfterTheScreenIsUnlockedGivesTheWindowBack) {
    main.on.close();
    services.is_locked = true;
    tray.host(false);
    // Even a minute without a tray does not count while the screen is locked.
    loop.advance(1min);
    EXPECT_FALSE(main.visible()) << "the bar may return with the unlock";

    // No event tells of the unlock: the shell has to look again by itself, and does so within ten
    // seconds.
    services.is_locked = false;
    loop.advance(10s);
    EXPECT_TRUE(main.visible());
}

}  // namespace
}  // namespace kavex::desktop
