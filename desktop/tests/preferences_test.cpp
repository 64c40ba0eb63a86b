/*
 * Follows the native preferences between the page, the tray menu, native.json and the desktop
 * services. A switch can be thrown from the page or from the menu, and both end in the same file.
 * Calling restart() builds a new shell over the same folder and services, which is how the tests
 * see what was really saved.
 */
#include "kavex_desktop/product.hpp"

#include "shell_fixture.hpp"

namespace kavex::desktop {
namespace {

using PreferencesTest = ShellTest;

TEST_F(PreferencesTest, TheSnapshotTellsAllAndIsReadAfresh) {
    EXPECT_EQ(invoke("perm_page_seen"), true);
    services.login = LoginItem::Status::Enabled;
    // These values change behind the shell's back, with no event. The snapshot must ask the
    // services again, and the menu is brought up to date with it.
    services.microphone = {};
    notifier.running = false;
    EXPECT_EQ(invoke("native_prefs"),
              (Json{{"autostart", {{"enabled", true}, {"status", "enabled"}, {"supported", true}}},
                    {"dnd", false},
                    {"menu_bar_only", false},
                    {"mic", "denied"},
                    {"mic_input", nullptr},
                    {"notif", "denied"},
                    {"perm_seen", true},
                    {"reduce_transparency", false},
                    {"tray", true},
                    {"update", nullptr},
                    {"version", product_version}}));
    EXPECT_THAT(tray.menu_text(), HasSubstr("[x] Open at login"));

    services.microphone.allowed = notifier.running = true;
    EXPECT_EQ(invoke("request_mic", {{"openSettings", true}})["mic"], "granted");
    EXPECT_EQ(invoke("request_notifications", {{"openSettings", false}})["notif"], "granted");
}

TEST_F(PreferencesTest, TheyLastFromOneRunToTheNext) {
    // A value of the wrong type counts as unset, so the menu's toggle turns dnd from false to
    // true.
    write("native.json", R"({"dnd":"yes"})");
    restart();
    tray.on.menu("dnd");
    EXPECT_EQ(read("native.json"), R"({"dnd":true,"menu_bar_only":false})");
    tray.on.menu("menu_bar_only");

    restart();
    // The second toggle was saved too: the new shell starts with no window and no dock icon.
    EXPECT_FALSE(main.visible() || main.in_dock);
    EXPECT_THAT(tray.menu_text(), HasSubstr("[x] Mute text"));
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheOldFileAndTheNewValue) {
    write("native.json", "{}");
    // Saving goes through this temporary name, so a directory in its place makes the save fail
    // before the old file is touched.
    std::filesystem::create_directory(folder / "native.json.tmp");
    EXPECT_EQ(invoke("set_dnd", {{"on", true}}), true);
    EXPECT_EQ(read("native.json"), "{}");
}

TEST_F(PreferencesTest, MenuBarOnlyIsRefusedWithoutATrayButStaysSaved) {
    tray.is_hosted = false;
    main.events.clear();
    // Without a tray the user would have no way back to the program. The refusal writes no file,
    // but the page is still told the value in force.
    EXPECT_EQ(invoke("set_menu_bar_only", {{"on", true}}), false);
    EXPECT_EQ(read("native.json"), "(none)");
    EXPECT_THAT(heard("native_prefs"), SizeIs(1));

    write("native.json", R"({"menu_bar_only":true})");
    restart();
    EXPECT_TRUE(main.visible() && main.in_dock);
    // Saving another preference must write the saved wish, not the value in force, or
    // menu_bar_only would be lost here.
    invoke("set_dnd", {{"on", true}});
    EXPECT_EQ(read("native.json"), R"({"dnd":true,"menu_bar_only":true})");

    // The saved wish takes effect as soon as a tray appears and is suspended when the tray goes.
    tray.host(true);
    EXPECT_FALSE(main.in_dock);
    tray.host(false);
    EXPECT_TRUE(main.in_dock);
}

TEST_F(PreferencesTest, TheBadgeIsSetAgainWhenTheDockIconReturns) {
    unread(3);
    tray.on.menu("menu_bar_only");
    tray.on.menu("menu_bar_only");
    // The 0 comes from the start, the first 3 from the unread texts and the second 3 from the dock
    // icon's return; hiding the icon sets nothing.
    EXPECT_THAT(services.badges, ElementsAre(0, 3, 3));
}

TEST_F(PreferencesTest, StartAtLoginIsSwitchedOrLeavesTheMenu) {
    tray.on.menu("autostart");
    EXPECT_EQ(services.login, LoginItem::Status::Enabled);

    // Where the system cannot do it, the answer says so and the menu drops the item instead of
    // showing a dead switch.
    services.login = LoginItem::Status::Unsupported;
    EXPECT_EQ(invoke("set_autostart", {{"on", true}}),
              (Json{{"enabled", false}, {"status", "unsupported"}, {"supported", false}}));
    EXPECT_THAT(tray.menu_text(), Not(HasSubstr("Open at login")));
}

}  // namespace
}  // namespace kavex::desktop
