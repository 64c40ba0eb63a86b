/*
 * Plays a phone that sends its contacts, calls, message log and photos, and checks the views built
 * from them. Lists arrive in pages or whole, under a version that the engine names when it asks
 * again. The tests read the engine's side through view, column and changed, and its requests
 * through what the phone heard. Calling clear drops the recorded traffic, so later counts cover
 * just what follows.
 */
#include "text_stories.hpp"

namespace kavex::engine::samples {
namespace {

using PhoneLists = TextStory;

/// One of three pages of ten contacts, each with a photo.
Json contacts_page(int number) {
    Json::Array rows;
    // Page 2 holds contacts 20 to 29 with hashes 00000020 to 00000029, so no two contacts share a
    // photo.
    for (int n = 10 * number; n < 10 * number + 10; ++n) {
        rows.push_back(
            {{"n", fmt::format("{:02}", n)}, {"p", Json::array()}, {"ph", fmt::format("{:08}", n)}});
    }
    return {{"t", "contacts"}, {"v", "c1"}, {"pgs", 3}, {"pg", number}, {"list", rows}};
}

TEST_F(PhoneLists, ShuffledPagesMakeOneListWhoseVersionIsNamedFromThenOn) {
    phone.send_bulk(contacts_page(2));
    phone.send_bulk(contacts_page(0).set("me", parsed(R"({"n":"I","p":[],"ph":"abcdef01"})")));
    // Two pages of three change nothing in view; the list is published in one go when the last gap
    // is filled.
    EXPECT_THAT(changed(), IsEmpty());
    phone.send_bulk(contacts_page(1));
    EXPECT_THAT(changed(), ElementsAre("contacts"));
    // Index 29 is the last contact of page 2, which came first: rows follow the page number, not
    // the order of arrival.
    EXPECT_EQ(view("contacts").at(29), parsed(R"({"id":"","n":"29","p":[],"ph":"00000029"})"));

    phone.send({{"t", "contacts_same"}});
    const auto requests = phone.all("photos_req");
    // Thirty contacts and the phone's own entry make 31 hashes, asked for in requests of 15, 15
    // and 1. The total also shows that no hash was asked for twice.
    ASSERT_THAT(requests, SizeIs(3));
    EXPECT_THAT(requests[0]["hs"].items(), SizeIs(15));
    EXPECT_EQ(requests[2]["hs"], Json::array({"abcdef01"}));

    clear();
    phone.send({{"t", "calls_changed"}});
    // The version is named only for the list that arrived complete. Calls and the message log
    // never came, so they are asked for with an empty version.
    EXPECT_EQ(Json(phone.heard), parsed(R"([{"t":"contacts_req","v":"c1"},{"t":"calls_req","v":""},
                                            {"t":"smslog_req","v":""}])"));
}

TEST_F(PhoneLists, PagesFromBeforeALostLinkDoNotCount) {
    phone.send(contacts_page(0));
    phone.send(contacts_page(1));
    reconnect(Lan);
    // Two pages of three are no list, so there is no version to name. The third page then arrives
    // alone after the reconnect and must not be joined to the earlier two.
    EXPECT_EQ(phone.last("contacts_req")["v"], "");
    phone.send(contacts_page(2));
    EXPECT_EQ(view("contacts"), Json::array());
}

TEST_F(PhoneLists, AnotherPhoneIsAskedForItsPhotosAfresh) {
    for (int phones = 0; phones < 2; ++phones) {
        clear();
        for (int page = 0; page < 3; ++page) phone.send(contacts_page(page));
        // Thirty hashes make two requests. The second round sends the same hashes under a new key,
        // so remembering them from the first phone would make this 0.
        EXPECT_EQ(phone.count("photos_req"), 2);
        phone.disconnect();
        phone.change_key();
        pair();
    }
}

TEST_F(PhoneLists, APhotoNeedsASoundHashAndPicture) {
    // A hash with path characters and a picture that does not decode are both dropped; the third
    // message, sound in both parts, is the one emitted.
    phone.send({{"t", "photo"}, {"h", "../../state"}, {"img", "aGk="}});
    phone.send({{"t", "photo"}, {"h", "abcdef01"}, {"img", "not base64"}});
    phone.send({{"t", "photo"}, {"h", "abcdef01"}, {"img", "aGk="}});
    const auto photos = emitted<Out::Photo>();
    ASSERT_THAT(photos, SizeIs(1));
    EXPECT_EQ(text_of(photos[0].bytes), "hi");
}

TEST_F(PhoneLists, TextsBeyondTheLogsWindowStayUnlessThePhoneSwitchesThatOff) {
    const Json window{
        {"t", "smslog"}, {"v", "v:900"}, {"pgs", 1}, {"list", Json::array({row_in(2, "new", 20)})}};
    // Text 1 lies before the window's single row at 20, so its absence there does not mean that it
    // was deleted.
    send_list("smslog", {row_in(1, "old", 10)});
    phone.send(window);
    EXPECT_THAT(column("thread", "body"), ElementsAre("old", "new"));

    // With sms_keep_old switched off, the very same window is taken as the whole log and the older
    // text goes.
    phone.send(phone.device.set("off", Json::array({"sms_keep_old"})));
    phone.send(window);
    EXPECT_THAT(column("thread", "body"), ElementsAre("new"));
}

TEST_F(PhoneLists, ConversationsAreListedNewestFirstUnderTheirBestName) {
    send_list("contacts", {parsed(R"({"n":"Bob","p":[["0044207946"]]})")});
    send_list("smslog", {row_in(1, "first", 10), row_out(2, "to Bob", 20).set("num", bob),
                         row_in(3, "offer", 5).set("num", "بانک")});
    // The number has no contact, so the name sent along with the live text is used.
    phone.send(sms("m1", "second").set("ts", 30).set("name", "Annie"));
    EXPECT_EQ(view("threads").at(0), parsed(R"({"peer":"+1 555 0100","key":"5550100","name":"Annie",
        "last":"second","date":30,"incoming":true,"unread":1,"can_reply":true})"));
    // The order follows the dates 30, 20 and 5. The last sender has no digits: no contact matches
    // it, and it cannot be replied to.
    EXPECT_THAT(column("threads", "name"), ElementsAre("Annie", "Bob", nullptr));
    EXPECT_THAT(column("threads", "can_reply"), ElementsAre(true, true, false));
}

TEST_F(PhoneLists, ANewMissedCallIsMarkedUnseenWhileTheBadgeIsOn) {
    send_list("contacts", {parsed(R"({"n":"Ann","p":[["0555 0100"],[""]]})")});
    const Json rejected = parsed(R"({"id":"1","num":"","type":5,"ts":10})");
    // The first list sets the baseline: its missed call counts as missed but not as unseen. Only
    // call 2, new in the second list, raises the badge.
    send_list("calls", {rejected});
    send_list("calls",
              {rejected, parsed(R"({"id":"2","num":"+15550100","type":3,"ts":20,"dur":4,"sim":1})")});
    // The contact's 0555 0100 matches +15550100 because both end in 5550100. The contact's empty
    // number must not match the call without one, whose name stays null. A missing dur becomes 0
    // and a missing sim null.
    EXPECT_EQ(view("calls"), parsed(R"([
        {"id":"2","num":"+15550100","name":"Ann","type":3,"missed":true,"unseen":true,"ts":20,"dur":4,"sim":1},
        {"id":"1","num":"","name":null,"type":5,"missed":true,"unseen":false,"ts":10,"dur":0,"sim":null}])"));
    EXPECT_EQ(view("missed"), 1);
    EXPECT_TRUE(noted("missed badge: unseen=1 (sync)"));

    phone.send(phone.device.set("off", Json::array({"missed_badge"})));
    // Switching the badge off clears marks already set, not just those of calls to come.
    EXPECT_THAT(column("calls", "unseen"), ElementsAre(false, false));
    EXPECT_EQ(view("missed"), 0);
}

}  // namespace
}  // namespace kavex::engine::samples
