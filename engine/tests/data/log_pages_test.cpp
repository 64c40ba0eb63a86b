#include "data/log_pages.hpp"

#include <gmock/gmock.h>

#include "kavex_base/base64.hpp"
#include "kavex_base/json.hpp"

namespace kavex::engine::logrelay {
namespace {

using testing::ElementsAre;

TEST(LogMasking, HidesNumbersAndAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"call +1 (555) 010-0123 - now", "call •••••••••23 - now"},
        {"code 123456, (x) +y -1234567", "code 123456, (x) +y -•••••67"},
        {"at A0:b1:C2:d3:E4:f5.", "at A0:…:f5."},
        {"xA0:b1:C2:d3:E4:f5 A0:b1:C2:d3:E4", "xA0:b1:C2:d3:E4:f5 A0:b1:C2:d3:E4"},
        {"to jörg.m+k@mail.example, b7@100 @x.y", "to •••@mail.example, b7@100 @x.y"},
        {"john1234567@x.com", "•••@x.com"},
        {"john@mx1234567.com", "•••@mx•••••67.com"},
    };
    for (const auto& [line, safe] : cases) EXPECT_EQ(masked(line), safe);
}

TEST(LogPages, BeginWithALineAndComeNewestFirst) {
    EXPECT_THAT(segments("head", "", 8), ElementsAre("head"));
    EXPECT_THAT(segments("head", "one\ntwo\nsix\nx\n", 8), ElementsAre("head", "six\nx\n", "one\ntwo\n"));
    EXPECT_THAT(segments("head", "0123456789\n", 8), ElementsAre("head", "3456789\n", "012"));
    EXPECT_EQ(segments("head", std::string(2000, 'x'), 1).size(), 1000);
}

std::size_t sealed_size(std::size_t size, bool last) {
    Json message{{"t", "lg_part"}, {"id", "abcdef"}, {"pg", 12}, {"i", 9}, {"d", b64(Bytes(size))}};
    if (last) message.set("cnt", 10);
    const Bytes sealed(message.dump().size() + 16);
    return Json{{"t", "x"}, {"c", 4'000'000'000}, {"d", b64(sealed)}}.dump().size();
}

TEST(LogPages, APieceFillsItsMessageAndLeavesAByteForTheLast) {
    for (std::size_t budget = 150; budget <= 360; ++budget) {
        const std::size_t size = take(9999, budget, 6, 12, 9).size;
        EXPECT_LE(sealed_size(size, false), budget);
        EXPECT_GT(sealed_size(size + 1, false), budget);

        EXPECT_EQ(take(size, budget, 6, 12, 9), (Piece{.size = size - 1, .last = false}));
        for (std::size_t left = 1; left < size; ++left) {
            EXPECT_EQ(take(left, budget, 6, 12, 9).last, sealed_size(left, true) <= budget);
        }
    }
    EXPECT_EQ(take(5, 20, 6, 12, 9), Piece{});
}

}  // namespace
}  // namespace kavex::engine::logrelay
