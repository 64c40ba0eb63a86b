#include "kavex_engine/numbers.hpp"

#include <gmock/gmock.h>

#include "kavex_engine/ids.hpp"

#include "data/otp.hpp"

namespace kavex::engine {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(Numbers, DialableKeepsWhatAKeypadHas) {
    const Cases cases{{" +1 (555) 01-00", "+15550100"}, {"*۱۲３#", "*123#"}, {"1+2", "12"}, {"Bank", ""}};
    for (const auto& [typed, dialled] : cases) EXPECT_EQ(dialable(typed), dialled);
    EXPECT_FALSE(is_reachable(dialable("+ x")));
}

TEST(Numbers, EveryWayToWriteANumberGivesOneKey) {
    const Cases cases{{"+1 23", "23"}, {"001 23", "23"},  {"023", "23"},   {"+1 023", "23"},
                      {" +١٢٣", "23"}, {"+2 34", "+234"}, {"0023", "+23"}, {"(+1) 23", "123"},
                      {"+1", "1"},     {"0", "0"},        {"00", "+"},     {"", ""}};
    for (const auto& [number, key] : cases) EXPECT_EQ(normalize(number, "1"), key) << number;
    EXPECT_EQ(normalize("+1 23", ""), "+123");
}

TEST(Numbers, ASendersNameIsItsOwnKeyEvenWithDigitsInIt) {
    for (const char* name : {"Bank", "Bank24", "Taxi24", "بانک۲۴", "A123456"})
        EXPECT_EQ(normalize(name, "1"), name);
    EXPECT_EQ(normalize("tel 555 0100", "1"), "5550100");
}

TEST(OneTimeCodes, AreTheFirstRunOfFourToEightDigitsAfterAKeywordOrElseBeforeIt) {
    const Cases cases{
        {"Order 5555. Your CODE: 123456", "123456"},
        {"4321 is your passport pin", "4321"},
        {"otp 123 123456789 12345678", "12345678"},
        {"رمز پویا: ۴۵۶۷۸", "45678"},
        {"İİİİİİİİ 1111 şifre 2222", "2222"},
        {"验证码９８７６", "9876"},
        {"See you at 123456", "none"},
        {"code 123", "none"},
    };
    for (const auto& [body, code] : cases) EXPECT_EQ(find_otp(body).value_or("none"), code) << body;
}

TEST(Ids, AHashIsEightToSixtyFourLowerCaseHexDigits) {
    for (const auto& hash : {hex_id(4), hex_id(32)}) EXPECT_TRUE(valid_hash(hash)) << hash;
    const std::vector<std::string> refused{"0123456", std::string(65, 'a'), "0123456A", "../../abcd"};
    for (const auto& hash : refused) EXPECT_FALSE(valid_hash(hash)) << hash;
    EXPECT_NE(fresh_id(), fresh_id());
}

}  // namespace
}  // namespace kavex::engine
