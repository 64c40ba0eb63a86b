/*
 * Pins down how prefixed names become live ones, how long a hidden mark counts, and which texts
 * are unread. The Unread fixture holds three received texts and a sent one, a count of 2 under
 * ann_key and an empty set of unseen names. The functions under test change that count and that
 * set in place, so an expectation depends on the calls above it.
 */
#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

using namespace sms_state;

TEST(TextNames, ALiveNameLosesOnlyAWellFormedPrefix) {
    EXPECT_EQ(live_in("p:0a1b2c3d:xyz"), "xyz");
    // These come back unchanged: capital hex, seven digits instead of eight, nothing after the
    // second colon, and a b that is not followed by digits alone.
    for (const char* id : {"p:0A1B2C3D:xyz", "p:0a1b2c3:xyz", "p:0a1b2c3d:", "b12x", "b"}) {
        EXPECT_EQ(live_in(id), id);
    }
    EXPECT_EQ(live_in("b123"), std::nullopt);
}

TEST(RecentMarks, CountForAQuarterOfAnHour) {
    Recent recent;
    recent.hidden({"b1@5"}, noon);
    EXPECT_TRUE(recent.hidden_marks.has(logged(1, "hi", 5), after(noon, 15min)));
    // The limit is inclusive: the mark still holds at exactly 15 minutes and is gone a millisecond
    // later.
    EXPECT_FALSE(recent.hidden_marks.has(logged(1, "hi", 5), after(noon, 15min + 1ms)));
    EXPECT_FALSE(recent.hidden_marks.has(logged(1, "hi", 6), noon));
}

class Unread : public testing::Test {
protected:
    Ids unread_ids() {
        Ids ids;
        for (const Text* text : unread_texts(texts, unread, unseen, ann_key, cc)) ids.push_back(text->id);
        return ids;
    }

    std::vector<Text> texts{received("a", "1"), received("b", "2"), received("c", "3"),
                            written("s-1", "4", Status::Sent)};
    UnreadCounts unread{{ann_key, 2}};
    IdSet unseen;
};

TEST_F(Unread, AreTheNamedTextsAndThenTheNewest) {
    // Nothing is named, so the count of 2 falls to the newest received texts; the later sent one
    // is passed over.
    EXPECT_THAT(unread_ids(), ElementsAre("b", "c"));
    unseen = {"a"};
    // The named text uses up one of the two, which leaves one for the newest.
    EXPECT_THAT(unread_ids(), ElementsAre("a", "c"));
}

TEST_F(Unread, ReadingTheNewestElsewhereLeavesTheOlderOneUnread) {
    EXPECT_EQ(apply_read(texts, unread, unseen, {"a", "c"}, cc), 1);
    // A count of 1 by itself would point to c, the newest, so b must be remembered by name.
    EXPECT_THAT(unread_ids(), ElementsAre("b"));
    EXPECT_EQ(apply_read(texts, unread, unseen, {"b"}, cc), 1);
    EXPECT_THAT(unread, IsEmpty());
    EXPECT_THAT(unseen, IsEmpty());
}

TEST_F(Unread, TextsThatLeaveTakeOnlyTheirShareOfTheCount) {
    unseen = {"c", "long gone"};
    // Unread here are c, by name, and b, as the newest of the rest. Of the two that leave only b
    // counted, so 2 becomes 1.
    settle_unread(texts, unread, unseen, {"a", "b"}, cc);
    EXPECT_EQ(unread.at(ann_key), 1);
    prune_unseen(texts, unread, unseen, cc);
    EXPECT_THAT(unseen, ElementsAre("c"));

    // A count larger than the texts can explain must not linger once they have left.
    unread[ann_key] = 9;
    settle_unread(texts, unread, unseen, {"a", "b", "c", "s-1"}, cc);
    prune_unseen(texts, unread, unseen, cc);
    EXPECT_THAT(unread, IsEmpty());
    EXPECT_THAT(unseen, IsEmpty());
}

}  // namespace
}  // namespace kavex::engine::samples
