#include "kavex_toast/toaster.hpp"

#include <gmock/gmock.h>

#include "fake_notifier.hpp"

namespace kavex::toast {
namespace {

using enum Action::Verb;
using testing::ElementsAre;
using testing::Field;
using testing::Key;

TEST(ActionString, IsReadByItsWordAndPeer) {
    const struct {
        std::string_view action;
        std::string_view typed;
        std::optional<Action> expected;
    } cases[] = {
        {"", "", Action{Show}},
        {"a=open", "", Action{Show}},
        {"a=&p=x", "", std::nullopt},
        {"a=read", "", std::nullopt},
        {"a=Read&p=x", "", std::nullopt},
        {"p=x&a=callback", "", Action{CallBack, "x"}},
        {"a=read&a=answer", "", Action{Answer}},
        {"a=reply&p=x", "  hi ", Action{Reply, "x", "hi"}},
        {"a=reply&p=x", "   ", Action{Open, "x"}},
        {"a=read&p=%zz1", "", Action{Read, "%zz1"}},
        {"a=read&p=abc%4", "", Action{Read, "abc%4"}},
        {"a=read&p=%2b%FF", "", Action{Read, "+\uFFFD"}},
    };
    for (const auto& [action, typed, expected] : cases)
        EXPECT_EQ(parse_action(action, typed), expected) << action;
}

TEST(ActionString, CarriesAnyPeer) {
    EXPECT_EQ(args("read", "+1 555"), "a=read&p=%2B1%20555");
    const std::string hostile = "1&a=callback%26 بانک";
    EXPECT_EQ(parse_action(args("read", hostile)), (Action{Read, hostile}));
}

struct Toasts : testing::Test {
    FakeNotifier notifier;
    std::vector<Action> actions;
    Toaster toaster{notifier, [this](const Action& action) { actions.push_back(action); }};
};

TEST_F(Toasts, EachKindAnswersAClickAndItsButtons) {
    toaster.show({.labels = {.incoming = "Anruf", .answer = "Annehmen"}, .kind = Kind::Call});
    EXPECT_EQ(notifier.only().body, "Anruf");
    notifier.click();
    notifier.press("Annehmen");
    notifier.press("Decline");
    toaster.remove_ring();

    toaster.show({.peer = "+1", .kind = Kind::Missed});
    notifier.click();
    notifier.press("Call Back");
    toaster.remove_missed();

    toaster.show({.peer = "+2", .kind = Kind::Sms});
    notifier.click();
    notifier.press("Reply", "Yes");
    notifier.press("Mark as read");

    EXPECT_THAT(actions, ElementsAre(Action{Show}, Action{Answer}, Action{Decline}, Action{OpenCalls},
                                     Action{CallBack, "+1"}, Action{Open, "+2"}, Action{Reply, "+2", "Yes"},
                                     Action{Read, "+2"}));
}

TEST_F(Toasts, ASenderWithALetterGetsNoReplyButton) {
    toaster.show({.peer = "Bank24", .kind = Kind::Sms});
    EXPECT_THAT(notifier.only().buttons, ElementsAre(Field(&Button::title, "Mark as read")));
}

TEST_F(Toasts, ATextReplacesTheLastOfItsConversationAndIsWithdrawnByItsKey) {
    toaster.show({.body = "one", .peer = "+49 1", .key = "a", .kind = Kind::Sms});
    toaster.show({.body = "two", .peer = "01", .key = "a", .kind = Kind::Sms});
    EXPECT_EQ(notifier.only().body, "two");

    toaster.show({.kind = Kind::Missed});
    EXPECT_THAT(notifier.shown, ElementsAre(Key("mcbf29ce484222325"), Key("saf63dc4c8601ec8c")));
    toaster.remove_texts(std::vector<std::string>{"b", "a"});
    EXPECT_EQ(notifier.only().kind, Kind::Missed);
}

TEST_F(Toasts, ThePermissionFollowsTheService) {
    int changes = 0;
    toaster.set_on_auth_change([&] { ++changes; });
    EXPECT_EQ(toaster.auth_status(), "unknown");

    notifier.running = false;
    toaster.refresh_auth();
    EXPECT_FALSE(toaster.show({}));
    EXPECT_EQ(toaster.auth_status(), "denied");

    notifier.running = true;
    notifier.on.service_changed();
    EXPECT_TRUE(toaster.show({}));
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kavex::toast
