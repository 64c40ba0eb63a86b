#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

using sms_delete::Outcome;
using sms_state::Gone;

class StateOutbox : public testing::Test {
protected:
    /// Each message as its op and the number of entries that it carries.
    Ids flush(Duration since_noon = 0s) {
        Ids sent;
        for (const auto& message : outbox.flush(after(noon, since_noon), make_id)) {
            sent.push_back(message.op + " x" + std::to_string(message.gone.size() + message.ids.size()));
        }
        return sent;
    }

    std::size_t hide(std::size_t count, const Gone& item = sms_state::Live{.id = "x"}) {
        return outbox.add_hides(std::vector(count, item), noon);
    }

    sms_state::Outbox outbox;
    IdMaker make_id = counting_ids();
};

TEST_F(StateOutbox, SendsHidesBeforeReadsAndTwoMessagesAtATime) {
    outbox.add_reads({"a", "a", "b"});
    hide(13);
    EXPECT_THAT(flush(), ElementsAre("t-1 x12", "t-2 x1"));
    EXPECT_FALSE(outbox.on_answer("t-9"));
    EXPECT_THAT(flush(), IsEmpty());

    EXPECT_TRUE(outbox.on_answer("t-2"));
    EXPECT_THAT(outbox.hides, SizeIs(12));
    EXPECT_THAT(flush(), ElementsAre("t-3 x2"));
    EXPECT_EQ(outbox.in_flight.back().json(), parsed(R"({"t":"sms_seen","op":"t-3","ids":["a","b"]})"));
    EXPECT_TRUE(outbox.on_answer("t-3"));
    EXPECT_THAT(outbox.reads, IsEmpty());
}

TEST_F(StateOutbox, AHeavyItemTravelsAlone) {
    hide(1, sms_state::Names(60, std::string(100, 'n')));
    hide(2);
    EXPECT_THAT(flush(), ElementsAre("t-1 x1", "t-2 x2"));
}

TEST_F(StateOutbox, TriesThreeTimesAndThenMovesOnUntilARestart) {
    hide(25);
    flush();
    EXPECT_THAT(flush(30s - 1ms), IsEmpty());
    EXPECT_THAT(flush(30s), ElementsAre("t-1 x12", "t-2 x12"));
    EXPECT_THAT(flush(60s), SizeIs(2));
    EXPECT_THAT(flush(90s - 1ms), IsEmpty());
    EXPECT_THAT(flush(90s), ElementsAre("t-3 x1"));

    outbox = saved_and_loaded(outbox);
    EXPECT_THAT(flush(91s), ElementsAre("t-4 x12", "t-5 x12"));
}

TEST_F(StateOutbox, GivesUpOnTooManyAndTooOldItems) {
    EXPECT_EQ(hide(1005), 5);
    EXPECT_EQ(outbox.hides.front().n, 6);
    EXPECT_EQ(outbox.add_hides({}, after(noon, 7 * 24h)), 0);
    EXPECT_EQ(outbox.add_hides({}, after(noon, 7 * 24h + 1ms)), 1000);
}

class Deletions : public testing::Test {
protected:
    void queue(int count) {
        for (int row = 1; row <= count; ++row)
            deletions.add(sms_delete::single(logged(row, "hi")), noon, make_id);
    }

    Ids flush(Duration wait = 0s) {
        now = after(now, wait);
        Ids ops;
        for (const Json& message : deletions.flush(now)) ops.push_back(message["op"].text());
        return ops;
    }

    void expect_repeat_after(Duration wait) {
        EXPECT_THAT(flush(wait - 1ms), IsEmpty());
        EXPECT_THAT(flush(1ms), ElementsAre("d-1"));
    }

    sms_delete::DeleteQueue deletions;
    IdMaker make_id = counting_ids();
    Timestamp now = noon;
};

TEST_F(Deletions, AConversationIsOneCutAndItsLiveTextsInFifties) {
    std::vector texts{logged(12, "a", 5), logged(7, "b", 9), written("s-1", "c", Status::Failed)};
    texts.insert(texts.end(), 51, received("live", "abc", 3));
    deletions.add(sms_delete::thread(texts, "555"), noon, make_id);
    deletions.add(sms_delete::single(texts[0]), noon, make_id);
    deletions = saved_and_loaded(deletions);

    const auto first = deletions.flush(noon);
    ASSERT_THAT(first, SizeIs(2));
    EXPECT_EQ(first[0], parsed(R"({"t":"sms_del","op":"d-1","thread":"555","up_row":12,"up_ts":9})"));
    EXPECT_THAT(first[1]["live"].items(), SizeIs(50));

    EXPECT_EQ(deletions.on_done("d-1", "", noon), Outcome::Done);
    EXPECT_EQ(deletions.on_done("d-1", "", noon), Outcome::NoSuchOp);
    EXPECT_EQ(deletions.on_done("d-2", "no_perm", noon), Outcome::Refused);
    const auto second = deletions.flush(noon);
    ASSERT_THAT(second, SizeIs(2));
    EXPECT_THAT(second[0]["live"].items(), SizeIs(1));
    EXPECT_EQ(second[1]["rows"], parsed(R"([{"b":"12","ts":5,"out":0}])"));
}

TEST_F(Deletions, AnUnansweredOneIsRepeatedEverMoreRarelyForAWeek) {
    queue(1);
    flush();
    for (const Duration wait : std::array<Duration, 5>{20s, 20s, 15min, 30min, 30min})
        expect_repeat_after(wait);
    deletions.forget_sent();
    EXPECT_THAT(flush(), ElementsAre("d-1"));
    EXPECT_THAT(flush(7 * 24h), IsEmpty());
    EXPECT_THAT(deletions.ops, IsEmpty());
}

TEST_F(Deletions, APassingFailureFreesItsSlotAndIsTriedAgainLater) {
    queue(3);
    EXPECT_THAT(flush(), ElementsAre("d-1", "d-2"));
    EXPECT_EQ(deletions.on_done("d-1", "read_error", now), Outcome::Retry);
    EXPECT_THAT(flush(), ElementsAre("d-3"));
    for (const char* op : {"d-2", "d-3"}) deletions.on_done(op, "", now);
    expect_repeat_after(1min);
    deletions.on_done("d-1", "no_shell", now);
    expect_repeat_after(5min);
}

}  // namespace
}  // namespace kavex::engine::samples
