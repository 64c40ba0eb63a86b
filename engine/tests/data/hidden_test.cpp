/*
 * Checks that deleted texts stay away when the phone's log is read again, and that texts which
 * merely resemble them are kept. The first tests work on the records in `stores.hidden`: by row,
 * by content, by key and by a cut through a whole conversation. The later ones follow the items
 * that tell other devices of a deletion: `thread` makes them, `hide_json` and `gone_from` carry
 * them over the wire, and `apply_hide` finds the stored texts they mean.
 */
#include <limits>

#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

using namespace sms_state;

TEST(HiddenTexts, StayGoneThroughANewListAndThroughSaveAndLoad) {
    Stores stores;
    stores.hidden.delete_text(logged(1, "by row"));
    stores.hidden.delete_text(received("live", "by content"));
    // Only the first key is kept: the second lacks its time, the third lacks the `b` and the last
    // has a part too many.
    stores.hidden.add_remote_rows({"b3@" + std::to_string(noon), "b4@", "4@5", "b4@5@6"});
    stores.hidden.add_cut({.peer = bob, .up_to = noon}, cc);
    EXPECT_THAT(stores.hidden.rows, SizeIs(1));
    const Json::Array rows{row_in(1, "by row"), row_in(2, "by content", noon + 5000), row_in(3, "by key"),
                           row_in(4, "by cut").set("num", bob), row_in(5, "kept")};

    // Four of the five rows are held back, each by a different kind of record. The one found by
    // content may be dated 5 s after the text it stands for.
    EXPECT_EQ(take_log(stores, rows), 4);
    stores = saved_and_loaded(stores);
    // The text deleted by content has found its row, so it no longer expires.
    EXPECT_EQ(stores.set_smslog("v", rows, {}, after(noon, 30 * 24h), cc), 4);
    EXPECT_THAT(ids_of(stores.texts), ElementsAre("b5"));

    // With hiding switched off all five come back, so the records filter the log as it is read and
    // destroy nothing.
    EXPECT_EQ(take_log(stores, rows, {.hide = false}), 0);
    EXPECT_THAT(stores.texts, SizeIs(5));
}

TEST(HiddenTexts, DoNotTakeOtherTextsWithThem) {
    Stores stores;
    // Each record has a near miss below. Row 1 now holds other words, row 2 goes the other way,
    // and the failed text never reached the log. Two texts said `twice` and one of them is still
    // there, so its row must stay. The last record is eight days old and has expired.
    stores.hidden.delete_text(logged(1, "a"));
    stores.hidden.delete_text(logged(2, "b"));
    stores.hidden.delete_text(written("s-1", "never left", Status::Failed));
    stores.hidden.delete_text(received("first", "twice"));
    stores.hidden.delete_text(received("stale", "old", before(noon, 8 * 24h)));
    stores.texts = {received("second", "twice", noon + 1000)};

    EXPECT_EQ(take_log(stores, {row_in(1, "row given out again", noon + 1000), row_out(2, "b"),
                                row_out(3, "never left"), row_in(4, "twice"),
                                row_in(5, "old", before(noon, 8 * 24h))}),
              0);
}

TEST(HiddenTexts, ACutEndsAtItsDateAndItsRow) {
    Stores stores;
    // The cut falls at row 50 and time 1000. Row 50 is hidden although dated 499 later, row 49 at
    // 1500 is too late, and row 51 stays despite its early date because it lies beyond the cut's
    // row.
    stores.hidden.delete_thread(std::vector{logged(7, "a", 900), logged(50, "b", 1000)}, ann, cc);
    const Json::Array rows{row_in(50, "in", 1499), row_in(49, "too late", 1500), row_in(51, "new row", 800)};
    take_log(stores, rows);
    EXPECT_THAT(ids_of(stores.texts), ElementsAre("b51", "b49"));

    // A second cut that doesn't know its row leaves the date alone to decide.
    stores.texts.clear();
    // The earlier date doesn't pull the cut back from 1000. With no row to go by, row 51 at 800 is
    // now hidden too, while row 49 at 1500 stays. Both spellings of the number share one record.
    stores.hidden.add_cut({.peer = ann_at_home, .up_to = 10}, cc);
    take_log(stores, rows);
    EXPECT_THAT(stores.hidden.threads, SizeIs(1));
    EXPECT_THAT(ids_of(stores.texts), ElementsAre("b49"));
}

TEST(HiddenTexts, DatesAtTheEndsOfTimeLieFarApart) {
    // Nothing can be added to the greatest date or taken from the least one, so every margin
    // around a date has to stop at the ends instead of wrapping round.
    constexpr Timestamp first = std::numeric_limits<Timestamp>::min();
    constexpr Timestamp last = std::numeric_limits<Timestamp>::max();
    const std::string carol = "+44 20 7000";
    Stores stores;
    stores.hidden.delete_text(received("ancient", "expired", first));
    stores.hidden.delete_text(logged(2, "by row", first));
    stores.hidden.add_cut({.peer = bob, .up_to = first}, cc);
    stores.hidden.add_cut({.peer = carol, .up_to = last}, cc);
    const Json::Array rows{row_in(1, "expired", first), row_in(2, "by row", last),
                           row_in(3, "after the cut", last).set("num", bob),
                           row_in(4, "before the cut", first).set("num", carol)};
    // Only row 4 is hidden: it lies before the cut at `last`. The other three have records dated
    // `first` but are themselves either as old as an expired record or at the far end of time.
    EXPECT_EQ(take_log(stores, rows), 1);
    EXPECT_THAT(ids_of(stores.texts), ElementsAre("b1", "b2", "b3"));

    UnreadCounts unread;
    const Gone late = Row{.b = "1", .ts = last};
    EXPECT_THAT(apply_hide(stores.texts, unread, {}, {&late, 1}, cc).gone_ids, IsEmpty());
    const auto items = thread(std::vector{received("live", "x", first)}, noon);
    // `old` would lie a day before `ts`, but there is nothing earlier than `first`, so the two are
    // equal.
    EXPECT_EQ(std::get<Cut>(items.back()), (Cut{.peer = ann, .ts = first, .old = first}));
}

TEST(HideItems, FindTheStoredTextsThatTheyMean) {
    // The stored live id is longer than the one in the items below: `x` alone is enough to find
    // it.
    Text linked = logged(41, "linked", 5000);
    linked.live_id = "p:0a1b2c3d:x";
    // `early` and `late` lie on either side of the time 3000, which the first cut below gives as
    // `old`. Texts without a row are judged by that time, so only `early` goes.
    const std::vector texts{received("early", "early", 3000), received("late", "late", 3001),
                            logged(40, "plain", 5000), linked, written("s-1", "unsent", Status::Sending, 10)};
    // Row 40 is stored at 5000: an item dated 6000 still means it, one dated 6001 doesn't, nor
    // does one going the other way. The row key is passed on even when nothing is found, as the
    // text may yet turn up in the log. A `Live` item gives the key of the text it found, with that
    // text's own date. The fingerprint of `linked` finds nothing, because that text is already
    // tied to another live id. An unsent text isn't removed by its name.
    const struct {
        Gone item;
        IdSet gone;
        Ids row_keys;
    } cases[] = {
        {Row{.b = "40", .ts = 6000}, {"b40"}, {"b40@6000"}},
        {Row{.b = "40", .ts = 6001}, {}, {"b40@6001"}},
        {Row{.b = "40", .ts = 5000, .out = true}, {}, {"b40@5000"}},
        {Row{.b = "40", .ts = 5000, .id = "late"}, {"b40", "late"}, {"b40@5000"}},
        {Row{.b = "9", .ts = 3500, .num = ann_at_home, .fp = fingerprint("late")}, {"late"}, {"b9@3500"}},
        {Live{.id = "x"}, {"b41"}, {"b41@5000"}},
        {Live{.id = "y", .num = ann, .fp = fingerprint("plain"), .ts = 9000}, {"b40"}, {"b40@5000"}},
        {Live{.id = "y", .num = ann, .fp = fingerprint("linked"), .ts = 5000}, {}, {}},
        {Names{"b40@5000", "early", "s-1"}, {"b40", "early"}, {}},
        {Cut{.peer = ann_at_home, .row = 40, .ts = 5000, .old = 3000}, {"b40", "early"}, {"b40@5000"}},
        {Cut{.peer = bob, .row = 99, .ts = 9000, .old = 9000}, {}, {}},
    };
    for (const auto& [item, gone, row_keys] : cases) {
        UnreadCounts unread;
        const auto applied = apply_hide(texts, unread, {}, {&item, 1}, cc);
        EXPECT_EQ(applied.gone_ids, gone) << write_record(item);
        EXPECT_EQ(applied.row_keys, row_keys) << write_record(item);
    }
}

TEST(HideItems, AConversationDeletedOnOneComputerStaysOutOfAnothersLog) {
    std::vector<Text> conversation;
    Json::Array rows;
    for (int row = 1; row <= 73; ++row) {
        conversation.push_back(logged(row, "hi", noon - 100 + row));
        rows.push_back(row_in(row, "hi", noon - 100 + row));
    }
    conversation.push_back(received("live", "not in the log yet"));
    rows.push_back(row_in(74, "not in the log yet", noon + 2000));
    rows.push_back(row_in(75, "written afterwards", noon + 3000));

    const auto sent = thread(conversation, noon);
    // Two items of names, then the twelve newest rows, 62 to 73, one item for the text that isn't
    // in the log yet, and the cut.
    ASSERT_THAT(sent, SizeIs(2 + 12 + 1 + 1));
    EXPECT_THAT(std::get<Names>(sent[0]), SizeIs(60));
    EXPECT_EQ(std::get<Row>(sent[2]).b, "62");
    // Row 73 is dated noon - 100 + 73, hence noon - 27, and `old` lies one day, or 86,400,000 ms,
    // before that.
    EXPECT_EQ(std::get<Cut>(sent.back()), (Cut{ann, 73, noon - 27, noon - 27 - 86'400'000}));

    // This side has stored no texts, so `apply_hide` finds none, and the items alone have to keep
    // the rows out when the log arrives.
    Stores other;
    const auto items = gone_from(hide_json(sent));
    other.hidden.add_remote(apply_hide(other.texts, other.unread, other.unseen, items, cc), items, cc);
    take_log(other, rows);
    // Row 74 goes by its content, though its date is 2 s later. Row 75 lies beyond the cut and has
    // words of its own.
    EXPECT_THAT(ids_of(other.texts), ElementsAre("b75"));
}

TEST(HideItems, HaveTheirOwnFormOnTheWire) {
    const std::vector<Gone> items{Row{.b = "7", .ts = 5, .out = true, .id = "x"},
                                  Row{.b = "8", .ts = 6, .num = "1", .fp = fingerprint("abc")},
                                  Live{.id = "y"}, Names{"n"}, Cut{.peer = "2", .row = 3, .ts = 9, .old = 4}};
    // The kinds travel in separate lists, so their order among one another is lost. `items` is
    // written in the order in which `gone_from` gives them back, or the comparison below would
    // fail. The fingerprint is the first 24 hex digits of the SHA-256 of `abc`.
    const Json message = parsed(R"({"t":"sms_hide","ids":["n"],"cuts":[{"p":"2","r":3,"ts":9,"old":4}],
        "live":[{"id":"y","num":"","fp":"","ts":0,"out":0}],
        "rows":[{"b":"7","ts":5,"out":1,"id":"x"},
                {"b":"8","ts":6,"out":0,"num":"1","fp":"ba7816bf8f01cfea414140de"}]})");
    EXPECT_EQ(hide_json(items), message);
    EXPECT_EQ(gone_from(message), items);
    // A row gives its key and, if it has one, its live id; a cut gives no name.
    EXPECT_THAT(names_in(items), ElementsAre("b7@5", "x", "b8@6", "y", "n"));

    // Every entry has one fault, such as a number where text belongs, a time of zero, a missing
    // id, a negative row or an empty peer. Each is skipped by itself, without an error for the
    // whole message.
    EXPECT_THAT(gone_from(parsed(R"({"rows":[{"b":7,"ts":5},{"b":"7x","ts":5},{"b":"7","ts":0},3],
        "live":[{"num":"1"}],"ids":["b42"," ",1],
        "cuts":[{"p":"","ts":1,"old":1},{"p":"1","r":-1,"ts":1,"old":1},{"p":"1","ts":1}]})")),
                IsEmpty());
}

}  // namespace
}  // namespace kavex::engine::samples
