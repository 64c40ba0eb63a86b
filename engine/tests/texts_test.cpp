/*
 * Follows texts in both directions, from a command or a phone message to the thread view, the
 * notifications and what the phone hears. A sent text keeps its id for the phone's reports and
 * waits as `sending` until a result, a timeout or a restart settles it. A received text may come
 * several times, live and in the log, and the engine has to see that these are one. The tests
 * differ mainly in which flags the phone reports and in when the link changes.
 */
#include "text_stories.hpp"

namespace kavex::engine::samples {
namespace {

using SendingTexts = TextStory;
using ReceivingTexts = TextStory;

TEST_F(SendingTexts, ATextWrittenOfflineLeavesWhenThePhoneReturns) {
    phone.disconnect();
    // The number loses its spaces and brackets and keeps the plus sign, while the body keeps its
    // trailing space.
    command({{"cmd", "send_sms"}, {"to", "+1 (555) 0100"}, {"body", "On my way "}, {"sim", 2}});
    advance(30s);
    EXPECT_EQ(newest()["status"], "sending");

    phone.connect();
    const Json id = newest()["id"];
    EXPECT_THAT(phone.all("send_sms"), ElementsAre(Json{{"t", "send_sms"},
                                                        {"id", id},
                                                        {"to", "+15550100"},
                                                        {"body", "On my way "},
                                                        {"dr", 1},
                                                        {"sim", 2}}));
    phone.send({{"t", "sms_status"}, {"id", id}, {"ok", true}});
    phone.send({{"t", "sms_dlv"}, {"id", id}, {"ok", true}});
    // Runs past the time after which a text without a result fails, to show that the reports
    // settled this one.
    advance(3min);
    EXPECT_EQ(newest()["status"], "sent");
    EXPECT_EQ(newest()["delivered"], true);
}

TEST_F(SendingTexts, NothingLeavesWithoutANumberOrWords) {
    // Neither `+` nor `Bank` holds a digit, and the last body is nothing but white space.
    for (const auto& [to, body] : {std::pair{"+", "hi"}, {"Bank", "hi"}, {"555", " \n"}}) {
        command({{"cmd", "send_sms"}, {"to", to}, {"body", body}});
    }
    EXPECT_THAT(phone.heard, IsEmpty());
    EXPECT_EQ(view("threads"), Json::array());
}

TEST_F(SendingTexts, OnlyAPhoneThatDropsRepeatsIsAskedAgainUntilTheTimeIsUp) {
    write("hi");
    advance(1min);
    EXPECT_EQ(phone.count("send_sms"), 1);
    // Repeats start once the phone reports `sd`: three follow in the second minute, which makes
    // four. The text still waits at two minutes and has timed out by three.
    phone.send(phone.device.set("sd", 1));
    advance(1min);
    EXPECT_EQ(phone.count("send_sms"), 4);
    EXPECT_EQ(newest()["status"], "sending");

    advance(1min);
    EXPECT_EQ(phone.count("send_sms"), 4);
    EXPECT_EQ(newest()["error"], "timeout");
}

TEST_F(SendingTexts, ARestartFailsAWaitingTextAndARetrySendsItAnew) {
    phone.disconnect();
    const std::string id = write("hi");
    // The text is still waiting, so this adds no second copy and leaves its id valid for the retry
    // after the restart.
    command({{"cmd", "retry_sms"}, {"id", id}});
    restart();
    phone.connect();
    EXPECT_THAT(column("thread", "error"), ElementsAre("interrupted"));
    EXPECT_EQ(phone.count("send_sms"), 0);

    command({{"cmd", "retry_sms"}, {"id", id}});
    // The retry takes a new id and replaces the failed row, so the thread still holds a single
    // text at the end.
    const Json new_id = phone.last("send_sms")["id"];
    EXPECT_NE(new_id, id);
    phone.send({{"t", "sms_status"}, {"id", new_id}, {"ok", false}});
    EXPECT_THAT(column("thread", "error"), ElementsAre("failed"));
}

TEST_F(SendingTexts, ATextTooLongForTheLinkFailsAtOnceAndGoesWhereItFits) {
    // Has to be set before the reconnect, because `link_up` tells the engine the size when the
    // link opens.
    phone.value_size = core::min_value_size;
    reconnect(Bluetooth);
    const std::string long_text(5000, 'x');
    const std::string id = write(long_text);
    write("short");
    EXPECT_THAT(column("thread", "status"), ElementsAre("failed", "sending"));
    EXPECT_THAT(column("thread", "error"), ElementsAre("failed", nullptr));
    EXPECT_EQ(phone.count("send_sms"), 1);
    EXPECT_EQ(phone.last("send_sms")["body"], "short");
    EXPECT_THAT(notes(),
                Contains(testing::MatchesRegex("link: a message of [0-9]+ bytes is too long for values of "
                                               "130 bytes, not sent")));

    reconnect(Lan);
    command({{"cmd", "retry_sms"}, {"id", id}});
    EXPECT_EQ(phone.last("send_sms")["id"], newest()["id"]);
    EXPECT_EQ(newest()["status"], "sending");
}

TEST_F(SendingTexts, ARepeatTooLongForTheNextLinkLeavesTheTextWaitingForItsResult) {
    phone.send(phone.device.set("sd", 1));
    write(std::string(5000, 'x'));
    phone.value_size = core::min_value_size;
    reconnect(Bluetooth);
    // The text went out over LAN, so the phone may have sent it already. A repeat that does not
    // fit therefore must not mark it as failed.
    advance(30s);
    EXPECT_EQ(phone.count("send_sms"), 1);
    EXPECT_EQ(newest()["status"], "sending");
}

TEST_F(SendingTexts, ReportsFindATextThatTheLogShowsAlreadyAndALostResultDoesNotFailIt) {
    const std::string first = write("one");
    const std::string second = write("two");
    // The log now lists both texts under rows of its own, yet reports that name the first ids must
    // still find them. The second gets no `sms_status`, and being in the log saves it from the
    // timeout.
    send_list("smslog", {row_out(1, "one", now), row_out(2, "two", now + 1)});
    phone.send({{"t", "sms_status"}, {"id", first}, {"ok", false}, {"err", "no_service"}});
    phone.send({{"t", "sms_dlv"}, {"id", second}, {"ok", false}});
    advance(3min);
    EXPECT_THAT(column("thread", "error"), ElementsAre("no_service", nullptr));
    EXPECT_THAT(column("thread", "delivered"), ElementsAre(nullptr, false));
}

TEST_F(SendingTexts, AWaitingTextDoesNotLeaveOnAnotherPhonesSim) {
    phone.disconnect();
    write("for the old phone");
    // A new key makes this a different phone to the engine, and the text was written for the one
    // before.
    phone.change_key();
    pair();
    advance(1s);
    ASSERT_EQ(view("link")["gate"], true);
    EXPECT_EQ(phone.count("send_sms"), 0);
}

TEST_F(ReceivingTexts, EveryCopyIsAcknowledgedButOnlyTheFirstIsStoredAndAnnounced) {
    send_list("contacts", {parsed(R"({"n":"Ann","p":[["0555 0100"]]})")});
    const Json message = sms("m1", "Your code is 4711");
    phone.send(message);
    phone.send(message);
    // The log dates the same text five seconds later than the live message. It must still match,
    // and so must the live copy that follows.
    send_list("smslog", {row_in(1, "Your code is 4711", now + 5000)});
    phone.send(message);
    // Without an id the text is neither stored nor acknowledged, so the three acknowledgements
    // belong to the copies of `m1`.
    phone.send(sms(""));

    EXPECT_EQ(phone.count("ack"), 3);
    const auto alerts = emitted<Out::Notify>();
    ASSERT_THAT(alerts, SizeIs(1));
    EXPECT_EQ(alerts[0].title, "Ann");
    EXPECT_EQ(alerts[0].key, ann_key);
    EXPECT_THAT(column("thread", "otp"), ElementsAre("4711"));
    EXPECT_THAT(column("threads", "unread"), ElementsAre(1));
}

TEST_F(ReceivingTexts, ARepeatThatNamesItsRowIsKnownAfterTheLogHasRedatedIt) {
    Json message = sms("m1");
    phone.send(message);
    send_list("smslog", {row_in(1, "hello", now + 5000)});
    phone.send(phone.device.set("sh", 1));
    // The log moved the date by five seconds, but row `1` is the one it listed, and that
    // identifies the text.
    phone.send(message.set("row", "1"));
    EXPECT_THAT(emitted<Out::Notify>(), SizeIs(1));
}

TEST_F(ReceivingTexts, ANewTextInARowThatWasGivenOutAgainReplacesTheOldOne) {
    phone.send(phone.device.set("sh", 1));
    phone.send(sms("m1", "old").set("row", "7"));
    // The same words in the same row, 999 ms later, and then new words after 1500 ms. Just `m3` is
    // left in the end, and what it replaced leaves nothing behind in the unread count.
    phone.send(sms("m2", "old").set("row", "7").set("ts", now + 999));
    phone.send(sms("m3", "new").set("row", "7").set("ts", now + 1500));
    EXPECT_THAT(column("thread", "id"), ElementsAre("m3"));
    EXPECT_THAT(column("threads", "unread"), ElementsAre(1));
}

TEST_F(ReceivingTexts, ATextSentOnThePhoneShowsOnceAndQuietly) {
    const Json message{{"t", "sms_out"}, {"id", "o1"}, {"to", ann}, {"body", "code 1234"}};
    phone.send(message);
    send_list("smslog", {row_out(1, "code 1234", now)});
    phone.send(message);
    // The log's id `b1` has taken the place of `o1`, and the repeat of `o1` adds no row. The code
    // in the body gives no `otp`, as the text is outgoing. The date is the rig's `start_time`, so
    // the clock must not move before this check.
    EXPECT_EQ(view("thread", ann_at_home), parsed(R"([{"id":"b1","body":"code 1234","date":1700000000000,
        "incoming":false,"status":"sent","error":null,"delivered":null,"otp":null}])"));
    EXPECT_THAT(emitted<Out::Notify>(), IsEmpty());
}

}  // namespace
}  // namespace kavex::engine::samples
