/*
 * Plays both the window and the phone against the engine's file browsing. `browse_show` makes the
 * engine send `ft_open`, the phone's `where` reply names the session, and pages then arrive as
 * `FtIn` events that answer the newest `BrowseList`. The tests follow that order and check the
 * lists shown, the paging, the retries and the closing of the session.
 */
#include "file_service.hpp"

namespace kavex::engine {
namespace {

struct Browsing : FileService {
    void show() { command({{"cmd", "browse_show"}, {"kind", "photo"}}); }

    void show_and_open() {
        show();
        phone.send(where("b1"));
    }

    // Needs a `BrowseList` to have been emitted, so the session must be open first.
    [[nodiscard]] FtCmd::BrowseList request() const { return emitted<FtCmd::BrowseList>().back(); }
    [[nodiscard]] Json photos() const { return view("browse")["lists"]["photo"]; }

    // Every entry has size 10 and time 5000, on which the sums and limits in the tests rest, and
    // every page claims that more will follow.
    void page(std::initializer_list<const char*> ids) {
        FtIn::BrowseItems items{.seq = request().seq, .more = true};
        for (const char* id : ids) items.entries.push_back({.id = id, .name = id, .size = 10, .ts = 5000});
        feed(items);
    }

    void listing_fails(const char* why) { feed(FtIn::BrowseFailed{why, request().seq}); }
};

TEST_F(Browsing, PagesAreListedWithoutRepeatsAndPicksAreTaken) {
    show_and_open();
    page({"a", "b"});
    command({{"cmd", "browse_more"}, {"kind", "photo"}});
    page({"b", "c"});
    // The repeated `b` is dropped, so `c` takes index 2, right after `a` and `b`.
    EXPECT_EQ(view("browse_items", "photo:2").dump(),
              R"({"from":2,"gen":1,"items":[{"d":null,"id":"c","n":"c","s":10,"ts":5000}]})");
    EXPECT_THAT(view("browse_items", "photo:9")["items"].items(), IsEmpty());
    EXPECT_TRUE(view("browse_items", "music:0").is_null());

    command({{"cmd", "browse_get"}, {"ids", Json::array({"c", "c", "unknown", "a"})}});
    // The double `c` and the unknown id fall away, which leaves two files of 10 bytes.
    EXPECT_EQ(phone.last("ft_open")["size"], 20);
    phone.send(where("g1"));
    EXPECT_THAT(emitted<FtCmd::Start>().at(0).picks, SizeIs(2));
}

TEST_F(Browsing, APageWithNothingNewIsAskedWiderThenFurtherThenGivenUp) {
    show_and_open();
    page({"a"});
    command({{"cmd", "browse_more"}, {"kind", "photo"}});
    // The oldest entry is at 5000 and the first request reaches 1000 past it. When that brings
    // nothing new the limit grows from 90 to 200, then `before` drops to 5000, and a third
    // empty-handed page ends the paging.
    for (const auto& [before, limit] : {std::pair{6000, 90}, {6000, 200}, {5000, 200}}) {
        EXPECT_EQ(request().before, before);
        EXPECT_EQ(request().limit, limit);
        page({"a"});
    }
    EXPECT_EQ(photos()["more"], false);
}

TEST_F(Browsing, OnlyOneQuestionIsOpenAtATime) {
    show();
    // The send has to wait while the browse question is unanswered; the refusal below frees the
    // way for it.
    send_a_file();
    EXPECT_EQ(phone.count("ft_open"), 1);
    phone.send(where("b1").set("err", "denied"));
    EXPECT_EQ(photos()["err"], "denied");
    EXPECT_EQ(phone.last("ft_open")["kind"], "send");

    command({{"cmd", "browse_again"}, {"kind", "photo"}});
    EXPECT_EQ(phone.count("ft_open"), 2);
    phone.send(where("s1"));
    EXPECT_EQ(phone.last("ft_open")["look"], 1);
}

TEST_F(Browsing, WaitsLongerEachTimeThatThePhoneIsOnACall) {
    show();
    // The wait doubles from 5 s and stops growing at 30 s. Each round checks the last millisecond
    // before the retry as well as the retry itself.
    for (const auto wait : {5s, 10s, 20s, 30s, 30s}) {
        phone.send(where("").set("err", "call"));
        EXPECT_EQ(view("browse")["call"], true);
        clear();
        advance(wait - 1ms);
        EXPECT_EQ(phone.count("ft_open"), 0);
        advance(1ms);
        ASSERT_EQ(phone.count("ft_open"), 1);
    }
}

TEST_F(Browsing, AKindThatIsNotAllowedIsAskedForUntilThePhoneAllowsIt) {
    phone.send({{"t", "ft_net"}, {"acc", {{"photo", "all"}}}});
    show_and_open();
    listing_fails("perm");
    EXPECT_EQ(photos()["closed"], true);
    EXPECT_EQ(phone.last("ft_q")["need"], "photo");
    advance(12s);
    // The first question and two repeats within twelve seconds.
    EXPECT_EQ(phone.count("ft_q"), 3);

    // The new access alone starts a fresh listing; no command from the window is needed.
    phone.send({{"t", "ft_net"}, {"acc", {{"photo", "some"}}}});
    page({"a"});
    EXPECT_EQ(photos()["n"], 1);
}

TEST_F(Browsing, ABrokenSessionIsTriedOnceMore) {
    show_and_open();
    // The first reset closes `b1` and opens a second session; the next one is shown as an error,
    // with no third `ft_open`.
    listing_fails("reset");
    EXPECT_EQ(phone.last("ft_close")["id"], "b1");
    phone.send(where("b2"));
    listing_fails("reset");
    EXPECT_EQ(photos()["err"], "net");
    EXPECT_EQ(phone.count("ft_open"), 2);
}

TEST_F(Browsing, TheSessionClosesAfterThePageIsLeftAndAThumbnailWakesIt) {
    show_and_open();
    page({"a"});
    // The session has closed for idleness with the page still showing, so the wake has to open a
    // new one.
    feed(FtIn::BrowseClosed{"b1", "idle"});
    command({{"cmd", "browse_wake"}});
    phone.send(where("b2"));

    command({{"cmd", "browse_hide"}});
    // Leaving the page doesn't close the session at once: it is still up after 4 s and closes at 5
    // s.
    advance(4s);
    EXPECT_EQ(view("browse")["up"], true);
    advance(1s);
    EXPECT_EQ(phone.last("ft_close")["id"], "b2");
}

TEST_F(Browsing, APhoneWithoutWifiIsNotAskedUntilItHasSome) {
    reconnect(Bluetooth);
    phone.send({{"t", "ft_net"}, {"w", "none"}});
    show();
    EXPECT_EQ(photos()["err"], "hotspot_failed");
    EXPECT_EQ(phone.count("ft_open"), 0);
    // The phone's news of Wi-Fi is enough to send the question that was held back.
    phone.send({{"t", "ft_net"}, {"w", "wifi"}});
    EXPECT_EQ(phone.count("ft_open"), 1);
}

}  // namespace
}  // namespace kavex::engine
