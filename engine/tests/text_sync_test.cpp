/*
 * Checks how reads and deletions travel between the engine and a phone that shares them. What the
 * user does here goes out as `sms_seen`, `sms_hide` or `sms_del`, and is sent again until the
 * phone answers with the same `op`. What the phone reports carries an `sq`, which the engine
 * returns in `sms_st_ok`. Tests count messages in `phone.heard`, so a `clear` also resets those
 * counts.
 */
#include "text_stories.hpp"

namespace kavex::engine::samples {
namespace {

/// The phone shares what was read and hidden, and deletes on request.
struct SharedTexts : TextStory {
    SharedTexts() {
        // The flags stay in `phone.device`, so `serve` reports them again on later connects.
        // Clearing afterwards keeps the answers to this out of the tests.
        phone.send(phone.device.set("sh", 1).set("sdel", 1));
        clear();
    }

    // The texts come from `ann`, so the command has to find their conversation under another form
    // of her number.
    void read_ann() { command({{"cmd", "read"}, {"peer", ann_at_home}}); }
};

TEST_F(SharedTexts, ReadingIsToldToThePhoneUntilItAnswers) {
    phone.send(sms("m1"));
    phone.send(sms("m2"));
    read_ann();
    EXPECT_THAT(column("threads", "unread"), ElementsAre(0));
    EXPECT_THAT(emitted<Out::TextsSeen>().at(0).keys, ElementsAre(ann_key));
    EXPECT_EQ(phone.last("sms_seen")["ids"], Json::array({"m1", "m2"}));

    advance(31s);
    EXPECT_EQ(phone.count("sms_seen"), 2);
    // A new link repeats the unanswered message at once, which makes three: the first, one repeat
    // within 31 seconds, and this one.
    reconnect(Lan);
    EXPECT_EQ(phone.count("sms_seen"), 3);

    phone.send({{"t", "sms_st_ok"}, {"op", phone.last("sms_seen")["op"]}});
    read_ann();
    reconnect(Lan);
    EXPECT_EQ(phone.count("sms_seen"), 3);
}

TEST_F(SharedTexts, WhatWasReadElsewhereIsSavedBeforeItIsConfirmed) {
    phone.send(sms("m1"));
    phone.send(sms("m2"));
    phone.send({{"t", "sms_seen"}, {"ids", Json::array({"m1"})}});
    EXPECT_THAT(emitted<Out::TextsSeen>(), IsEmpty()) << "the notification shows m2";

    clear();
    // `m3` has not arrived yet. Its id is remembered, so the text counts as read and raises no
    // notification when it comes below. The save precedes the confirmation, so a crash after the
    // phone has its answer does not lose the marks.
    phone.send({{"t", "sms_seen"}, {"ids", Json::array({"m2", "m3"})}, {"sq", 5}});
    ASSERT_GE(outs.size(), 3);
    EXPECT_TRUE(std::holds_alternative<Out::TextsSeen>(outs[0]));
    EXPECT_TRUE(std::holds_alternative<Out::Save>(outs[1]));
    EXPECT_THAT(phone.heard, ElementsAre(Json{{"t", "sms_st_ok"}, {"sq", 5}}));

    phone.send(sms("m3"));
    phone.send(sms("m4").set("rd", 1));
    EXPECT_THAT(view("thread", ann).items(), SizeIs(4));
    EXPECT_THAT(column("threads", "unread"), ElementsAre(0));
    EXPECT_THAT(emitted<Out::Notify>(), IsEmpty());
}

TEST_F(SharedTexts, WhatWasDeletedElsewhereComesBackNeitherLiveNorFromTheLog) {
    const Json message = sms("m1");
    phone.send(message);
    const Json item{{"id", "m1"}, {"num", ann}, {"fp", sms_state::fingerprint("hello")}, {"ts", now}};
    phone.send({{"t", "sms_hide"}, {"live", Json::array({item})}, {"sq", 1}});
    EXPECT_EQ(phone.last("sms_st_ok")["sq"], 1);
    EXPECT_THAT(emitted<Out::TextsSeen>(), SizeIs(1));

    phone.send(message);
    // Starts without `last_save`, as after a crash, so the deletion must already be in the saved
    // text to hold back the row below.
    start();
    phone.connect();
    send_list("smslog", {row_in(1, "hello", now)});
    EXPECT_EQ(view("threads"), Json::array());
    EXPECT_TRUE(noted("sms history: 1 deleted text(s) left out"));
}

TEST_F(SharedTexts, ADeletionReachesAsFarAsItWasAskedTo) {
    const Json::Array rows{row_in(1, "here", 10), row_in(2, "computers", 20), row_in(3, "phone too", 30)};
    send_list("smslog", rows);
    // `here` outweighs `sim`: the row goes from this computer and the phone hears nothing. Row 1
    // of the log has the id `b1`.
    command({{"cmd", "delete_sms"}, {"id", "b1"}, {"here", true}, {"sim", true}});
    EXPECT_THAT(phone.heard, IsEmpty());

    command({{"cmd", "delete_sms"}, {"id", "b2"}});
    EXPECT_EQ(phone.last("sms_hide")["rows"].at(0)["b"], "2");
    EXPECT_EQ(phone.count("sms_del"), 0);

    command({{"cmd", "delete_sms"}, {"id", "b3"}, {"sim", true}});
    EXPECT_EQ(phone.last("sms_del")["rows"], parsed(R"([{"b":"3","ts":30,"out":0}])"));
    EXPECT_TRUE(noted("sms state: 1 text(s) deleted here, and asked of the SIM phone"));

    // The phone lists the same three rows again, and they stay deleted however far each deletion
    // reached.
    send_list("smslog", rows);
    EXPECT_EQ(view("threads"), Json::array());
}

TEST_F(SharedTexts, DeletingAConversationSparesOtherSendersAndWhatIsStillGoingOut) {
    send_list("smslog", {row_in(1, "a", 10).set("num", "Bank24"), row_in(2, "b", 20).set("num", "Taxi24"),
                         row_in(3, "c", 30)});
    const std::string going_out = write("wait");
    // This has no effect while the text is being sent, and deleting the whole thread below spares
    // it too.
    command({{"cmd", "delete_sms"}, {"id", going_out}});
    command({{"cmd", "delete_thread"}, {"peer", "Bank24"}});
    command({{"cmd", "delete_thread"}, {"peer", ann}, {"sim", true}});
    EXPECT_THAT(column("threads", "last"), ElementsAre("wait", "b"));
    EXPECT_THAT(column("thread", "id"), ElementsAre(going_out));
    EXPECT_EQ(phone.last("sms_del")["up_row"], 3);
}

TEST_F(SharedTexts, ADeletionOutlastsALinkAndARefusalIsShown) {
    phone.send(sms("m1"));
    command({{"cmd", "delete_sms"}, {"id", "m1"}, {"sim", true}});
    reconnect(Lan);
    ASSERT_EQ(phone.count("sms_del"), 2);

    // A refusal is an answer as well. It ends the repeats, so the count stays at two through the
    // minute below.
    phone.send({{"t", "sms_del_done"}, {"op", phone.last("sms_del")["op"]}, {"why", "no_perm"}, {"left", 1}});
    EXPECT_TRUE(noted("sms del: the SIM phone deleted 0, 1 left (no_perm)"));
    EXPECT_EQ(view("link")["sms_del_refused"], true);
    advance(1min);
    EXPECT_EQ(phone.count("sms_del"), 2);
}

TEST_F(SharedTexts, NothingIsToldDuringACallNorRightAfterIt) {
    phone.send(sms("m1"));
    phone.send({{"t", "ring"}, {"id", "c1"}, {"from", bob}});
    read_ann();
    advance(5s);
    phone.send({{"t", "end"}, {"id", "c1"}});
    // The read waits through the call and for a while after it: nothing has left 1.4 seconds after
    // the end, and it is out by 2.6 seconds.
    advance(1400ms);
    EXPECT_EQ(phone.count("sms_seen"), 0);
    advance(1200ms);
    EXPECT_EQ(phone.count("sms_seen"), 1);
}

TEST_F(SharedTexts, APhoneThatStopsSharingIsNeitherToldNorHeard) {
    phone.send(sms("m1"));
    phone.send(sms("m2", "other"));
    phone.disconnect();
    command({{"cmd", "delete_sms"}, {"id", "m1"}});
    // The deletion made offline is still waiting. When the phone reports itself without `sh`, the
    // engine drops it and notes the count.
    phone.device.erase("sh");
    phone.connect();
    EXPECT_TRUE(noted("sms state: off, 1 deletion(s) not passed on"));

    // Without sharing, this is neither carried out nor confirmed, so `m2` remains.
    phone.send({{"t", "sms_hide"}, {"ids", Json::array({"m2"})}, {"sq", 1}});
    EXPECT_THAT(column("thread", "id"), ElementsAre("m2"));
    command({{"cmd", "delete_sms"}, {"id", "m2"}});
    EXPECT_TRUE(noted("sms state: 1 text(s) deleted here, on this computer only"));
    EXPECT_EQ(phone.count("sms_hide") + phone.count("sms_st_ok"), 0);
}

}  // namespace
}  // namespace kavex::engine::samples
