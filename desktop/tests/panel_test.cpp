/*
 * Checks where the panel goes and when it comes and goes. panel_frame is tried directly with a
 * table of icons and screens. The other tests click the fake tray and send page commands, then
 * look at the panel's frame, its visibility and the events the main page heard.
 */
#include <cmath>

#include "placement.hpp"
#include "shell_fixture.hpp"

namespace kavex::desktop {

// The test library finds this by the namespace of Rect, so it must stay outside the unnamed one.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.x << ", " << rect.y << ", " << rect.w << " x " << rect.h;
}

namespace {

TEST(Placement, KeepsThePanelByItsIconAndOnItsScreen) {
    const std::vector<Rect> top_bar{{0, 30, 1440, 870}};
    const std::vector<Rect> bottom_bar{{0, 0, 1440, 860}};
    // The small screen's centre is the nearer one to the end of the large screen's bar.
    const std::vector<Rect> two{{0, 0, 3840, 2120}, {3840, 1200, 1280, 960}};
    const struct {
        const char* what;
        // The panel is centred on the icon: 700.5 less half of 340 is 530.5, rounded to 531. It
        // keeps 8 from the side edges, so on a screen 1440 wide it starts at 1092 at most, which
        // is also its place without an icon.
        std::optional<Rect> icon;
        std::vector<Rect> screens;
        // Rounded up and held between 160 and 580: 420.2 gives 421 and 1000 gives 580, or 378
        // where the screen is only 400 high. NaN ends as 160.
        double height;
        Rect expected;
    } cases[] = {
        {"under the icon", Rect{700, 10, 1, 1}, top_bar, 420.2, {531, 36, 340, 421}},
        {"at the right edge", Rect{1430, 10, 1, 1}, top_bar, 100, {1092, 36, 340, 160}},
        {"at the left edge", Rect{5, 10, 1, 1}, top_bar, 1000, {8, 36, 340, 580}},
        {"no icon", std::nullopt, top_bar, NAN, {1092, 36, 340, 160}},
        {"a low screen", std::nullopt, {{0, 0, 800, 400}}, 1000, {452, 6, 340, 378}},
        {"no screen", std::nullopt, {}, 420, {1092, 34, 340, 420}},
        {"above a bottom bar", Rect{700, 880, 1, 1}, bottom_bar, 420, {531, 432, 340, 420}},
        {"the screen of that bar", Rect{3700, 2140, 1, 1}, two, 420, {3492, 1692, 340, 420}},
        {"the nearest screen", Rect{6000, 1500, 1, 1}, two, 420, {4772, 1507, 340, 420}},
    };
    for (const auto& c : cases) EXPECT_EQ(panel_frame(c.icon, c.screens, c.height), c.expected) << c.what;
}

using PanelTest = ShellTest;

TEST_F(PanelTest, AClickTogglesItAndItRemembersItsPlaceAndHeight) {
    services.screen_scale = 2;
    // Clicks come in physical pixels: at scale 2 this is the point 700, 10, which puts the panel
    // at 531 as in the table above.
    tray.on.click(Point{1400, 20});
    EXPECT_TRUE(panel.focused());
    invoke("panel_resize", {{"height", 300}});
    tray.on.click({});
    EXPECT_FALSE(panel.visible());

    tray.on.click({});
    EXPECT_EQ(panel.frame, (Rect{531, 36, 340, 300}));
    invoke("panel_hide", {{"reason", "esc"}});
    // The panel is already hidden, so this must not be reported as a third hiding.
    invoke("panel_hide");
    EXPECT_THAT(heard("panel_shown"), SizeIs(2));
    EXPECT_THAT(heard("panel_hidden"), SizeIs(2));
}

TEST_F(PanelTest, TheClickThatTookItsKeyboardDoesNotBringItBack) {
    tray.on.click({});
    look_away();
    EXPECT_FALSE(panel.visible());
    // Pressing the icon first takes the keyboard from the panel, which hides it, and the click
    // would then show it again. Clicks within 250 ms of that hiding are ignored, and an ignored
    // click does not start the wait anew.
    loop.advance(249ms);
    tray.on.click({});
    EXPECT_FALSE(panel.visible());
    loop.advance(1ms);
    tray.on.click({});
    EXPECT_TRUE(panel.visible());
}

TEST_F(PanelTest, MakesWayForTheMainWindow) {
    main.on.close();
    tray.on.click({});
    invoke("panel_open_main", {{"tab", "messages"}, {"peer", "+1"}});
    EXPECT_TRUE(main.focused() && !panel.visible());
    EXPECT_THAT(heard("goto"), ElementsAre(Json{{"ev", "goto"}, {"tab", "messages"}, {"peer", "+1"}}));
}

}  // namespace
}  // namespace kavex::desktop
