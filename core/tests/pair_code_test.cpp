/*
 * Tests pairing by a typed code, from the reading of the text to the limits on trying it. The code
 * feeds a CPace exchange, in which PhoneWithCode plays the other side with its own arithmetic. The
 * Attempt tests then drive CodeTry through the order a search follows: ask at a place, give a
 * proof if a share came back, and report a silence or a refusal. Its counts and its deadline are
 * what these tests look at.
 */
#include "kavex_core/pair_code.hpp"

#include <gmock/gmock.h>

#include "kavex_core/code_try.hpp"

#include "elligator.hpp"
#include "phone_with_code.hpp"

namespace kavex::core {
namespace {

using pair_code::lv;
using pair_code::Typed;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto code = "2345678V";

TEST(TypedCode, IsReadHoweverItWasTyped) {
    // The variants mix blanks, dashes, lower case, full-width characters, two sets of Arabic
    // digits and an invisible direction mark.
    for (const char* text : {" 2345-678v\n", "２３４５－６７８ｖ", "\u200F٢٣٤٥\u2013۶۷۸V"}) {
        EXPECT_EQ(pair_code::read(text).code, code) << text;
    }
    const std::pair<const char*, Typed::Kind> refusals[] = {
        {" - ", Typed::Empty},     {"2345678", Typed::Short},  {"2345678V2", Typed::Long},
        {"23456780", Typed::Char}, {"2345678V!", Typed::Char}, {"é", Typed::Char},
        {"2345678W", Typed::Typo}, {"3245678V", Typed::Typo},
    };
    for (const auto& [text, kind] : refusals) EXPECT_EQ(pair_code::read(text).kind, kind) << text;
}

TEST(Elligator, MatchesKnownPointsOnBothBranches) {
    const std::pair<const char*, const char*> cases[] = {
        {"92806dc608984dbf4e4aae478c6ec453ae979cc01ecc1a2a7cf49f5cee56551b",
         "64e8099e3ea682cfdc5cb665c057ebb514d06bf23ebc9f743b51b82242327074"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000"},
        {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "1e5942dd97c756040d27755f1e5b11349cd47d796c45d07052f7e5b11541c349"},
        {"0100000000000000000000000000000000000000000000000000000000000000",
         "9cdb525555555555555555555555555555555555555555555555555555555555"},
        {"0200000000000000000000000000000000000000000000000000000000000000",
         "b349328ee3388ee3388ee3388ee3388ee3388ee3388ee3388ee3388ee3388e63"},
    };
    // Numbers are little-endian. With A = 486662, the hash 1 gives -A/3, the first candidate. The
    // hash 2 would give -A/9, but there the second candidate is taken, -A less the first, which is
    // -8A/9.
    for (const auto& [hash, point] : cases) EXPECT_EQ(hex(elligator::map(slice<32>(*unhex(hash)))), point);
}

TEST(Cpace, OnlyTheSameCodeGivesTheSameKeys) {
    // Lengths are written seven bits at a time, low bits first: 200 is 72 + 128, so it becomes c8
    // 01.
    EXPECT_EQ(hex(lv({Bytes(200)})).substr(0, 4), "c801");
    for (const bool same : {true, false}) {
        pair_code::Device device{code, true};
        const PhoneWithCode phone{same ? code : "22222222", device.share()};
        // The offer cannot be opened yet, since the key for it depends on the phone's share, which
        // arrives with proof.
        EXPECT_FALSE(device.open(phone.answer));
        EXPECT_EQ(device.proof(phone.share) == phone.expected_proof, same);
        EXPECT_EQ(device.open(phone.answer) == "offer", same);
    }
}

TEST(Cpace, ABadShareUsesUpTheOneProof) {
    for (const Bytes& bad : {Bytes(32), random(31)}) {
        pair_code::Device device{code, true};
        EXPECT_FALSE(device.proof(bad));
        // Even a good share gets no proof after a bad one, so a device allows a single guess.
        EXPECT_FALSE(device.proof(PhoneWithCode{code, device.share()}.share));
    }
}

struct Attempt : testing::Test {
    const Place nine{"10.0.0.9", 1};
    const Place ten{"10.0.0.10", 1};
    CodeTry attempt{code};

    // Each ask gives a share of its own, and the phone has to answer that very one.
    void prove_at(const Place& place) {
        ASSERT_TRUE(attempt.proof(PhoneWithCode{code, attempt.ask(place).value()}.share));
    }

    void silence_at(const Place& place) {
        ASSERT_TRUE(attempt.ask(place));
        attempt.silent();
    }
};

TEST_F(Attempt, AllowsFourAsksAtAPlaceAndSixProofsInAll) {
    for (int i = 0; i < 4; ++i) prove_at(nine);
    // The fifth ask at one place is refused and puts the place on the skip list. Four proofs here
    // and two at the next place use up the six, so a third place gets none.
    EXPECT_FALSE(attempt.ask(nine));
    EXPECT_FALSE(attempt.current());
    EXPECT_THAT(attempt.skip(), ElementsAre(nine));
    for (int i = 0; i < 2; ++i) prove_at(ten);
    EXPECT_FALSE(attempt.ask({"10.0.0.11", 1}));
}

TEST_F(Attempt, ASilentPlaceGoesLastUntilTheCodeProvesWrongSomewhere) {
    silence_at(nine);
    EXPECT_THAT(attempt.behind(), ElementsAre(nine));
    // A first silence sets no deadline, as the phone may be at another place.
    EXPECT_FALSE(attempt.fail_at(0));

    prove_at(ten);
    attempt.refused("wrong", false);
    EXPECT_THAT(attempt.behind(), IsEmpty());
    // Once the code is proved wrong at one place, the silent place moves from the back of the
    // queue to the skipped ones.
    EXPECT_THAT(attempt.skip(), ElementsAre(ten, nine));
    EXPECT_EQ(attempt.fail_at(0), 3000);
}

TEST_F(Attempt, WrongWithoutAProofIsAMereRefusalAndTheDeadlineOnlyMovesCloser) {
    ASSERT_TRUE(attempt.ask(nine));
    attempt.refused("wrong", true);
    // No proof was given, so this answer says nothing about the code.
    EXPECT_EQ(attempt.tally().wrong, 0);
    EXPECT_FALSE(attempt.fail_at(0));

    silence_at(ten);
    silence_at(ten);
    EXPECT_EQ(attempt.fail_at(0), 3000);
    ASSERT_TRUE(attempt.ask({"10.0.0.11", 1}));
    attempt.refused("locked", false);
    // Asked at 100, the deadline is still the 3000 that was set at time 0.
    EXPECT_EQ(attempt.fail_at(100), 3000);
}

}  // namespace
}  // namespace kavex::core
