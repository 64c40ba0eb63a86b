/*
 * Checks the text helpers together with the number, Base64, hex and IPv4 readers. Their common
 * thread is strictness: a reader takes the whole text in its one proper form or nothing, and cuts
 * fall between characters.
 */
#include "kavex_base/text.hpp"

#include <gmock/gmock.h>

#include "kavex_base/base64.hpp"
#include "kavex_base/ipv4.hpp"

namespace kavex {
namespace {

using testing::ElementsAre;

TEST(Text, KnowsUnicodeSpacesLettersAndCases) {
    EXPECT_EQ(trim("\u00A0\u3000 a b\n\u2003"), "a b");
    EXPECT_EQ(trim(" \t"), "");
    EXPECT_THAT(words(" one\u00A0two  3"), ElementsAre("one", "two", "3"));
    // İ becomes two code points, and the last Σ becomes ς rather than σ because it ends a word, so
    // the mapping cannot go character by character.
    EXPECT_EQ(to_lower("İ ΟΔΟΣ"), "i\u0307 οδος");
    EXPECT_TRUE(has_letter("24 银行"));
    EXPECT_FALSE(has_letter("+۱۲۳ (4)"));
}

TEST(Text, IsNeverCutInsideACharacter) {
    EXPECT_EQ(char_count("aé😀"), 3);
    EXPECT_EQ(first_chars("aé😀b", 3), "aé😀");
    EXPECT_EQ(first_bytes("aé😀", 6), "aé");
}

TEST(Text, RepairsWhatIsNotUtf8) {
    // In turn: a byte that UTF-8 does not use, an overlong NUL, an encoded surrogate and a
    // character cut off after three of its four bytes.
    for (const char* bad : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xF0\x9F\x98"}) EXPECT_FALSE(is_utf8(bad));
    EXPECT_EQ(repair_utf8("a\xF0\x9F\x98z\xFF"), "a\uFFFDz\uFFFD");
}

TEST(Text, ANumberIsTheWholeTextAndFitsItsType) {
    EXPECT_EQ(parse_number<std::uint16_t>("+65535"), 65535);
    for (const char* bad : {"", "+", "65536", "-1", " 1", "1 ", "++1"}) {
        EXPECT_FALSE(parse_number<std::uint16_t>(bad)) << bad;
    }
    // With a signed type, skipping the plus and parsing the rest would wrongly yield -1.
    EXPECT_FALSE(parse_number<int>("+-1"));
}

TEST(Base64, MatchesRfc4648) {
    const std::pair<const char*, const char*> cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(b64_standard(bytes_of(plain)), coded);
        EXPECT_EQ(text_of(*unb64_standard(coded)), plain);
    }
    // The bits of fb ff split into 62, 63 and 60, which are "-", "_" and "8" in the URL alphabet;
    // the standard one has "+" and "/" for the first two.
    EXPECT_EQ(b64(*unhex("fbFF")), "-_8");
    EXPECT_EQ(hex(*unb64("-_8")), "fbff");
}

TEST(Base64, AcceptsOneTextForEachByteString) {
    // "AB" is refused because B leaves a 1 among the four spare bits, so "AA" and "AB" would both
    // stand for one zero byte. "Zh==" below fails likewise.
    for (const char* bad : {"", "A", "AB", "AA==", "+/8", "AA A", "AAé"}) EXPECT_FALSE(unb64(bad)) << bad;
    for (const char* bad : {"Zg", "Zh==", "Z===", "-_8=", "Z=g="}) EXPECT_FALSE(unb64_standard(bad)) << bad;
}

TEST(Ipv4, IsReadStrictly) {
    EXPECT_EQ(Ipv4::parse("192.168.0.255")->text(), "192.168.0.255");
    for (const char* bad : {"", "10.0.0", "10.0.0.256", "10.0.0.01", " 10.0.0.1", "::1"}) {
        EXPECT_FALSE(Ipv4::parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace kavex
