#include <limits>

#include <fmt/core.h>

#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

TEST(LogMerge, ALiveTextAndItsRowShowOnceHoweverTheNumberIsWritten) {
    Stores stores;
    stores.texts = {received("live", "hello")};
    stores.texts[0].sim = 2;
    for (int list = 0; list < 2; ++list) {
        take_log(stores, {row_in(7, "hello", noon + 179'999)});
        ASSERT_THAT(ids_of(stores.texts), ElementsAre("b7"));
        EXPECT_EQ(stores.texts[0].live_id, "live");
        EXPECT_EQ(stores.texts[0].sim, 2);
    }
}

TEST(LogMerge, ARowShowsALiveTextOnlyWithItsContentTimeAndState) {
    Text cut_short = written("live", "hi", Status::Failed);
    cut_short.error = interrupted;
    const struct {
        const char* what;
        Text live;
        Json row;
        bool linked;
    } cases[] = {
        {"three minutes off", received("live", "hi"), row_in(1, "hi", noon - 180'000), false},
        {"near its sending", received("live", "hi"), row_in(1, "hi", noon + 999'999).set("sent", noon), true},
        {"other words", received("live", "hi"), row_in(1, "Hi"), false},
        {"other peer", received("live", "hi"), row_in(1, "hi").set("num", bob), false},
        {"other direction", received("live", "hi"), row_out(1, "hi"), false},
        {"going out", written("live", "hi", Status::Sending), row_out(1, "hi", noon + 599'999), true},
        {"ten minutes off", written("live", "hi", Status::Sent), row_out(1, "hi", noon + 600'000), false},
        {"failed", written("live", "hi", Status::Failed), row_out(1, "hi"), false},
        {"interrupted", cut_short, row_out(1, "hi"), true},
        {"the ends of time", received("live", "hi", std::numeric_limits<Timestamp>::min()),
         row_in(1, "hi", std::numeric_limits<Timestamp>::max()), false},
    };
    for (const auto& [what, live, row, linked] : cases) {
        Stores stores;
        stores.texts = {live};
        take_log(stores, {row}, {.full = false});
        EXPECT_THAT(stores.texts, SizeIs(linked ? 1 : 2)) << what;
        EXPECT_EQ(stores.texts[0].live_id == "live", linked) << what;
    }
}

TEST(LogMerge, TheSameWordsAgainDoNotVanishBehindTheFirstRow) {
    const struct {
        const char* what;
        Text first;
        Text second;
        Json (*row)(int, std::string_view, Timestamp);
    } cases[] = {
        {"received", received("m-1", "ok"), received("m-2", "ok", noon + 60'000), row_in},
        {"sent", written("s-1", "ok", Status::Sent), written("s-2", "ok", Status::Sent, noon + 60'000),
         row_out},
        {"sending", written("s-1", "ok", Status::Sent), written("s-2", "ok", Status::Sending, noon + 60'000),
         row_out},
    };
    for (const auto& [what, first, second, row] : cases) {
        for (const bool full : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", what, full ? "whole log" : "added page"));
            Stores stores;
            stores.texts = {first, second};
            take_log(stores, {row(1, "ok", noon)}, {.full = full});
            EXPECT_THAT(ids_of(stores.texts), ElementsAre("b1", second.id));

            take_log(stores, {row(2, "ok", noon + 61'000), row(1, "ok", noon)}, {.full = full});
            ASSERT_THAT(ids_of(stores.texts), ElementsAre("b1", "b2"));
            EXPECT_EQ(stores.texts[0].live_id, first.id);
            EXPECT_EQ(stores.texts[1].live_id, second.id);
        }
    }
}

TEST(LogMerge, AnInterruptedTextDoesNotTakeARowThatWasThereBefore) {
    Stores stores;
    take_log(stores, {row_out(1, "ok")});
    stores.texts.push_back(written("s-1", "ok", Status::Sending, noon + 5000));
    stores.settle_after_load();
    take_log(stores, {row_out(1, "ok")});
    ASSERT_THAT(ids_of(stores.texts), ElementsAre("b1", "s-1"));
    EXPECT_EQ(stores.texts[1].status, Status::Failed);
}

TEST(LogMerge, TheNearestRowIsLinkedAndADeliveryReportOutlastsALogWithoutOne) {
    Stores stores;
    stores.texts = {written("s-1", "ok", Status::Sent)};
    stores.texts[0].delivered = true;
    take_log(stores, {row_out(1, "ok", noon - 9000).set("dl", 2), row_out(2, "ok", noon + 100)});
    ASSERT_THAT(stores.texts, SizeIs(2));
    EXPECT_EQ(stores.texts[0].delivered, false);
    EXPECT_EQ(stores.texts[1].delivered, true);
    EXPECT_EQ(stores.texts[1].live_id, "s-1");
}

TEST(LogMerge, WhatTheListLacksStaysOnlyWhereTheListDoesNotReach) {
    const Json::Array rows{row_in(4, "d", 400), row_in(2, "b", 200)};
    const struct {
        const char* version;
        Json::Array rows;
        LogOptions options;
        Ids kept;
    } cases[] = {
        {"v:900", rows, {}, {"b1", "b2", "b4", "late"}},
        {"v", rows, {}, {"b1", "b2", "b4", "late"}},
        {"v:2:x", rows, {}, {"b2", "b4", "late"}},
        {"v:900", rows, {.keep_old = false}, {"b2", "b4", "late"}},
        {"v:2", rows, {.full = false}, {"b1", "b2", "b3", "early", "b4", "late"}},
        {"v:0", {}, {}, {"b1", "b2", "b3", "early", "late"}},
        {"v:0", {}, {.keep_old = false}, {"early", "late"}},
    };
    for (const auto& [version, list, options, kept] : cases) {
        Stores stores;
        stores.texts = {logged(1, "a", 100), logged(2, "b", 200), logged(3, "c", 300),
                        received("early", "x", 350), received("late", "y", 500)};
        stores.set_smslog(version, list, options, noon, cc);
        EXPECT_EQ(ids_of(stores.texts), kept) << version;
    }
}

TEST(LogMerge, KeepsTheNewestThousandAndWhatStillWaits) {
    Stores stores;
    stores.texts = {written("s-1", "unsent", Status::Failed, 0)};
    Json::Array rows;
    for (int row = 1; row <= 1002; ++row) rows.push_back(row_in(row, "hi", row));
    take_log(stores, rows);
    ASSERT_THAT(stores.texts, SizeIs(1001));
    EXPECT_EQ(stores.texts[0].id, "s-1");
    EXPECT_EQ(stores.texts[1].id, "b3");
}

}  // namespace
}  // namespace kavex::engine::samples
