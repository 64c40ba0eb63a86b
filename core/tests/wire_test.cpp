/*
 * Pins down the wire formats: messages cut into JSON fragments and joined again, raw deflate,
 * voice packets and length-prefixed stream frames. The fragment tests feed what `encode` makes, or
 * fragments built by hand, to a Reassembler, which gives nothing until a group is complete. Much
 * of the rest probes limits from both sides, so a changed limit in the wire code has to be matched
 * here.
 */
#include "kavex_core/wire.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "kavex_base/text.hpp"

#include "../../base/tests/heap.hpp"

namespace kavex::core {
namespace {

// Index, count and piece are Json rather than int and string, so that a test can pass a wrong type
// such as 1.0 or a number for the piece.
Json fragment(std::string id, Json index, Json count, Json piece = "1") {
    return {{"t", "frag"},
            {"k", std::move(id)},
            {"i", std::move(index)},
            {"n", std::move(count)},
            {"d", std::move(piece)}};
}

TEST(Fragments, AMessageIsCutOnlyWhenItDoesNotFit) {
    // The JSON around the text, {"d":""}, takes 8 characters, so the message is 200 long: it just
    // fits 200 and must be cut at 199.
    const Json message{{"d", std::string(192, 'x')}};
    EXPECT_EQ(encode(message, 200)->size(), 1);
    EXPECT_EQ(encode(message, 199)->size(), 3);
}

TEST(Fragments, AMessageIsRefusedWhenItNeedsMorePiecesThanAReceiverJoins) {
    // At the smallest value size a piece holds 30 characters: 200 of them make 6000.
    const auto of_length = [](std::size_t length) { return Json{{"d", std::string(length - 8, 'x')}}; };
    const auto frames = encode(of_length(6000), min_value_size);
    ASSERT_TRUE(frames);
    Reassembler reassembler;
    std::optional<Json> joined;
    for (const Bytes& frame : *frames) joined = reassembler.accept(*Json::parse(text_of(frame)));
    EXPECT_EQ(joined, of_length(6000));

    // 6001 characters at 30 a piece would need 201 pieces. One more byte of room gives at least 31
    // a piece, and 194 are then enough.
    const auto refused = encode(of_length(6001), min_value_size);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().bytes, 6001);
    EXPECT_TRUE(encode(of_length(6001), min_value_size + 1));
}

TEST(Fragments, PiecesAreCountedInCharactersAndJoinInAnyOrder) {
    const Json message{{"body", to_utf8(std::u32string(1000, U'é'))}};
    // Each pair is a value size and the characters expected in its first piece. The size minus 100
    // holds for 130, 220 and 361, but at 360 the piece stays at 120. As é takes two bytes in
    // UTF-8, a count in bytes would give other numbers.
    for (const auto& [value_size, piece_size] : {std::pair{130, 30}, {220, 120}, {360, 120}, {361, 261}}) {
        auto frames = encode(message, value_size).value();
        EXPECT_EQ(char_count((*Json::parse(text_of(frames.front())))["d"].text()), piece_size);

        std::ranges::reverse(frames);
        Reassembler reassembler;
        for (const Bytes& frame : frames) {
            const auto joined = reassembler.accept(*Json::parse(text_of(frame)));
            // The loop variable is a reference, so its address tells the last frame from the
            // others; only that one may yield the message.
            EXPECT_EQ(joined, &frame == &frames.back() ? std::optional{message} : std::nullopt);
        }
    }
}

TEST(Fragments, AMalformedOneDisturbsNothing) {
    Reassembler reassembler;
    ASSERT_FALSE(reassembler.accept(fragment("a", 0, 2, "[1,")));
    // In turn: no pieces, more than 200, an index equal to the count, a negative one, one that is
    // no integer, a count that contradicts the open group, a piece that is no text, and a complete
    // message nested too deeply to parse.
    for (const Json& bad : {fragment("a", 0, 0), fragment("a", 0, 201), fragment("a", 2, 2),
                            fragment("a", -1, 2), fragment("a", 1.0, 2), fragment("a", 1, 3),
                            fragment("a", 1, 2, 5), fragment("deep", 0, 1, std::string(30'000, '['))}) {
        EXPECT_FALSE(reassembler.accept(bad));
    }
    // The half stored at the start is still there: "[1," and "2]" join to [1,2].
    EXPECT_EQ(reassembler.accept(fragment("a", 1, 2, "2]")), Json::array({1, 2}));
}

TEST(Fragments, AFloodPushesOutTheOldestGroups) {
    Reassembler many;
    // Seventeen groups are opened, one more than are kept, so "0" is pushed out and "1" is now the
    // oldest. The second half of "0" then merely opens a new group.
    for (int id = 0; id <= 16; ++id) ASSERT_FALSE(many.accept(fragment(std::to_string(id), 0, 2)));
    EXPECT_TRUE(many.accept(fragment("1", 1, 2)));
    EXPECT_FALSE(many.accept(fragment("0", 1, 2)));

    Reassembler large;
    ASSERT_FALSE(large.accept(fragment("old", 0, 2)));
    // The id supplies the bytes here, as the piece is one character. Ids have to count towards the
    // memory limit, or a sender could fill memory with them.
    ASSERT_FALSE(large.accept(fragment(std::string(8_MiB - 1, 'k'), 0, 2)));
    EXPECT_FALSE(large.accept(fragment("old", 1, 2)));
}

TEST(Fragments, AReplacedPieceGivesItsMemoryBack) {
    Reassembler reassembler;
    const std::size_t before = heap_in_use();
    for (int index = 0; index < 16; ++index) {
        ASSERT_FALSE(reassembler.accept(fragment("a", index, 200, std::string(1_MiB, 'x'))));
        // Emptying a std::string normally keeps its capacity, so a replaced piece could go on
        // holding its 1 MiB. Sixteen of those would show clearly in the heap figure.
        ASSERT_FALSE(reassembler.accept(fragment("a", index, 200, "")));
    }
    EXPECT_LT(heap_in_use(), before + 1_MiB);
}

TEST(Fragments, AStrangerOverflowsAtTheFifthGroupOrAbove64KiB) {
    Reassembler reassembler;
    for (const char* id : {"a", "b", "c", "d"})
        EXPECT_FALSE(reassembler.accept_unproven(fragment(id, 0, 2)).overflow);
    EXPECT_TRUE(reassembler.accept_unproven(fragment("e", 0, 2)).overflow);

    // A piece of exactly 64 KiB is still allowed; the single character after it goes over.
    EXPECT_FALSE(reassembler.accept_unproven(fragment("a", 0, 3, std::string(64_KiB, ' '))).overflow);
    EXPECT_TRUE(reassembler.accept_unproven(fragment("a", 1, 3)).overflow);
}

TEST(Deflate, IsRawAndRefusesDamageAndBombs) {
    EXPECT_EQ(text_of(*inflate(*unhex("cb48cdc9c90700"))), "hello");
    EXPECT_FALSE(inflate(*unhex("cb48cdc9")));
    EXPECT_FALSE(inflate({}));
    // Empty data still deflates to a stream with an end marker, unlike the empty input above,
    // which is no stream at all.
    EXPECT_EQ(inflate(deflate({})), Bytes{});
    EXPECT_EQ(inflate(deflate(Bytes(16_MiB)))->size(), 16_MiB);
    // Zeros shrink to very little, so the limit has to apply to the output while inflating, not to
    // the size of the input.
    EXPECT_FALSE(inflate(deflate(Bytes(16_MiB + 1))));
}

TEST(VoicePacket, GivesTheWholeFramesBeforeACut) {
    const std::vector frames{*unhex("aabb"), Bytes{}, *unhex("cc")};
    const Bytes packet = concat({*unhex("ffff"), voice_build(1, frames)});
    // After two foreign bytes come the kind 01 and the count 03, then each frame behind a two-byte
    // little-endian length: 0200 aabb, 0000, 0100 cc. The offset 2 passed below skips the foreign
    // bytes.
    EXPECT_EQ(hex(packet), "ffff01030200aabb00000100cc");

    const auto parsed = voice_parse(packet, 2);
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[2].kind, 1);
    EXPECT_EQ(hex(parsed[2].bytes), "cc");
    EXPECT_EQ(voice_parse(std::span{packet}.first(packet.size() - 1), 2).size(), 2);
    // A count of zero wins over the frame that follows it.
    EXPECT_TRUE(voice_parse(*unhex("01000100cc"), 0).empty());
    EXPECT_TRUE(voice_parse(packet, 20).empty());
}

/// What `read_frame`, with a cap of 2, makes of a stream that holds these bytes and then ends.
std::string outcome_of(std::string_view digits) {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    const Fd stream{ends[0]};
    // The temporary Fd closes the write end when the statement is over; without that the reader
    // would wait for more instead of seeing the end.
    EXPECT_TRUE(Fd{ends[1]}.write_all(*unhex(digits)));
    const auto frame = read_frame(stream, [] { return 2; });
    if (!frame) return frame.error().message;
    return *frame ? hex(**frame) : "end";
}

TEST(StreamFrame, TellsACleanEndFromACut) {
    // The length is four big-endian bytes. The surplus cc stays unread.
    EXPECT_EQ(outcome_of("00000002aabbcc"), "aabb");
    EXPECT_EQ(outcome_of(""), "end");
    EXPECT_EQ(outcome_of("0000"), "truncated frame header");
    EXPECT_EQ(outcome_of("00000002aa"), "unexpected end of input");
    EXPECT_EQ(outcome_of("00000000"), "empty frame");
    EXPECT_EQ(outcome_of("00000003aabbcc"), "frame length 3 exceeds 2");
}

}  // namespace
}  // namespace kavex::core
