#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

/// Row n is at time 100 n.
Json call(int row, std::int64_t kind = call_kind::missed, const std::string& number = ann) {
    return {{"id", std::to_string(row)}, {"num", number}, {"type", kind}, {"ts", 100 * row}};
}

class CallLog : public testing::Test {
protected:
    bool take(const Json::Array& rows) { return stores.set_calls("v", rows, cc); }

    Stores stores;
    IdMaker make_id = counting_ids();
};

TEST_F(CallLog, TheFirstListCountsOnlyWhatRangHere) {
    stores.add_pending_missed("live", ann_key);
    EXPECT_TRUE(take({call(1), call(3, call_kind::missed, bob), call(2)}));
    EXPECT_THAT(stores.unseen_missed, ElementsAre("2@200"));
    EXPECT_EQ(stores.missed_count(), 1);
    EXPECT_EQ(stores.calls.front().id, "3");
    EXPECT_TRUE(stores.is_unseen_missed(stores.calls[1]));
}

TEST_F(CallLog, OnlyNewRowsCountAndOnlyWhileTheyAreListed) {
    EXPECT_FALSE(take({call(2), call(3)}));
    EXPECT_TRUE(take({call(2), call(3), call(4), call(5, call_kind::outgoing)}));
    EXPECT_THAT(stores.unseen_missed, ElementsAre("4@400"));

    EXPECT_TRUE(take({call(1), call(2), call(3)})) << "row 4 was deleted and row 1 slid in";
    EXPECT_EQ(stores.missed_count(), 0);

    take({});
    stores = saved_and_loaded(stores);
    take({call(4), call(6)});
    EXPECT_THAT(stores.unseen_missed, ElementsAre("6@600"));
}

TEST_F(CallLog, ACallThatRangHereCountsOnce) {
    take({call(1)});
    EXPECT_TRUE(stores.add_pending_missed(" a ", ann_key));
    EXPECT_FALSE(stores.add_pending_missed("a", ann_key));
    EXPECT_FALSE(stores.add_pending_missed(std::string(65, 'x'), ann_key));
    EXPECT_TRUE(stores.add_pending_missed("without a number", ""));
    EXPECT_TRUE(stores.add_pending_missed("rejected on the phone", "777"));

    take({call(1), call(2), call(3, call_kind::missed, bob), call(4, call_kind::rejected, "777")});
    EXPECT_THAT(stores.unseen_missed, ElementsAre("2@200", "3@300"));
    EXPECT_THAT(stores.pending_missed, IsEmpty());
}

TEST_F(CallLog, ACallSeenBeforeItsRowCameTakesTheOlderRowAndIsShared) {
    take({call(1)});
    stores.add_pending_missed("seen", ann_key);
    EXPECT_EQ(stores.mark_calls_seen(true, make_id), 1);
    EXPECT_EQ(stores.pending_calls_seen_out->json(),
              parsed(R"({"t":"calls_seen","ts":100,"up_row":1,"lids":["seen"],"op":"c-1"})"));

    stores.add_pending_missed("unseen", ann_key);
    take({call(1), call(2), call(3)});
    EXPECT_THAT(stores.unseen_missed, ElementsAre("3@300"));
    EXPECT_TRUE(stores.share_seen_rows(true, make_id));
    EXPECT_EQ(stores.pending_calls_seen_out, (CallSeenMark{200, 2, {"seen"}, "c-2"}));

    EXPECT_FALSE(stores.apply_remote_calls_seen({.op = "c-1"}).changed);
    EXPECT_TRUE(stores.apply_remote_calls_seen({.op = " c-2 "}).changed);
    EXPECT_EQ(stores.pending_calls_seen_out, std::nullopt);
}

TEST_F(CallLog, ASeenRowIsNotSharedOverAnEarlierUnseenOne) {
    take({call(1)});
    stores.add_pending_missed("seen", ann_key);
    stores.mark_calls_seen(false, make_id);
    take({call(1), call(2, call_kind::missed, bob), call(3)});
    EXPECT_FALSE(stores.share_seen_rows(true, make_id));
    EXPECT_EQ(stores.pending_calls_seen_out, std::nullopt);
}

TEST_F(CallLog, ASeenCallWithoutARowStopsWaitingAfterTwoLists) {
    take({call(1)});
    stores.add_pending_missed("seen", ann_key);
    stores.mark_calls_seen(false, make_id);
    take({call(1), call(2, call_kind::outgoing)});
    EXPECT_THAT(stores.seen_live, SizeIs(1));
    take({call(1), call(3, call_kind::outgoing)});
    take({call(1), call(4)});
    EXPECT_THAT(stores.unseen_missed, ElementsAre("4@400"));
}

TEST_F(CallLog, WhatWasSeenElsewhereStopsCountingAndNeverStarts) {
    take({call(1)});
    take({call(1), call(2), call(3)});
    stores.add_pending_missed("a", "777");
    const auto mark = CallSeenMark::from_json(parsed(R"({"ts":900,"up_row":2,"lids":["a",7,"b"]})"));
    EXPECT_EQ(stores.apply_remote_calls_seen(mark).cleared, 2);
    EXPECT_THAT(stores.unseen_missed, ElementsAre("3@300"));
    EXPECT_FALSE(stores.add_pending_missed("b", "888"));

    stores.apply_remote_calls_seen({.ts = 5, .up_row = 10});
    take({call(1), call(9), call(10)});
    EXPECT_THAT(stores.unseen_missed, ElementsAre("10@1000"));
}

}  // namespace
}  // namespace kavex::engine::samples
