/*
 * Checks what the JSON parser accepts and writes, and how records are mapped to and from JSON. The
 * Json tests cover strict parsing, number ranges, missing values and repeated keys. The Record
 * tests use Sample, whose fields function lists its members for both directions, and compare the
 * result with a whole expected text or value.
 */
#include "kavex_base/json.hpp"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "kavex_base/record.hpp"

namespace kavex {
namespace {

using namespace std::string_literals;

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Json, RefusesTextThatIsNotExactlyOneValue) {
    // The s suffix keeps the bytes after the embedded NUL, which a plain C string would lose. The
    // two nested texts are well formed and fail by depth alone: 128 levels is the most that is
    // accepted.
    for (const std::string& text : {""s, "{"s, "1 2"s, "\xEF\xBB\xBF{}"s, "{}\0junk"s, "\"\xFF\""s,
                                    R"("\ud800")"s, "1e999"s, nested(129), nested(30'000)}) {
        EXPECT_FALSE(Json::parse(text)) << text.substr(0, 20);
    }
    EXPECT_TRUE(Json::parse(nested(128)));
}

TEST(Json, NeverCoercesOrWrapsANumber) {
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds, yet it fits an
    // unsigned one. 70000 is above the 65535 of a uint16_t, and must be refused rather than
    // wrapped to 4464.
    const Json numbers = *Json::parse(R"([1, 1.0, true, "1", 9223372036854775808, -1, 70000])");
    EXPECT_EQ(numbers.at(0), 1U);
    for (const std::size_t other : {1, 2, 3}) {
        EXPECT_NE(numbers.at(other), 1);
        EXPECT_FALSE(numbers.at(other).as_int());
    }
    EXPECT_FALSE(numbers.at(4).as_int());
    EXPECT_EQ(numbers.at(4).as_int<std::uint64_t>(), 1ULL << 63);
    EXPECT_FALSE(numbers.at(5).as_int<std::uint64_t>());
    EXPECT_FALSE(numbers.at(6).as_int<std::uint16_t>());
}

TEST(Json, ReadsWhatIsMissingAsEmpty) {
    const Json value{{"n", 7}, {"null", nullptr}};
    EXPECT_EQ(value["n"].text(), "");
    // Each lookup on something missing gives another empty value, so a chain needs no checks in
    // between. Only contains tells a null from an absent key.
    EXPECT_TRUE(value["absent"]["deeper"].at(3).items().empty());
    EXPECT_TRUE(value.contains("null"));
    EXPECT_FALSE(value.contains("absent"));
}

TEST(Json, WritesSortedCompactValidText) {
    Json value{{"z", std::optional<int>{}}, {"a", {{"b", std::vector{1, 2}}}}, {"r", 2.0}, {"gone", 1}};
    // \x01 must come out as an escape, and the byte \xFF, which is not UTF-8, as U+FFFD.
    value.set("m", "é\n\x01\"\xFF").erase("gone");
    EXPECT_EQ(value.dump(), "{\"a\":{\"b\":[1,2]},\"m\":\"é\\n\\u0001\\\"\uFFFD\",\"r\":2.0,\"z\":null}");
}

TEST(Json, KeepsTheLastOfARepeatedKeyUnlessToldToKeepAll) {
    constexpr auto text = R"({"b":1,"a":2,"b":3})";
    EXPECT_EQ(Json::parse(text)->dump(), R"({"a":2,"b":3})");
    // The first "b" is already gone after a default parse, so a repeat can be noticed only with
    // KeepAll.
    EXPECT_TRUE(Json::parse(text)->keys_are_distinct());

    const Json all = Json::parse(text, Json::RepeatedKeys::KeepAll).value();
    EXPECT_EQ(all.dump(), R"({"a":2,"b":1,"b":3})");
    EXPECT_FALSE(all.keys_are_distinct());
    // The repeat sits in an object inside an object inside an array, so the check has to go all
    // the way down.
    EXPECT_FALSE(Json::parse(R"([{"x":{"c":1,"c":1}}])", Json::RepeatedKeys::KeepAll)->keys_are_distinct());
}

TEST(Json, CanBeReplacedByAPartOfItself) {
    Json value{{"inner", {{"text", std::string(100, 'x')}}}};
    // The source lives inside the target, so it must not be destroyed before it is taken over. A
    // string of 100 characters lies on the heap, where the sanitizers can notice a read after it
    // is freed.
    value = value["inner"];
    EXPECT_EQ(value["text"].text().size(), 100);
}

enum class Colour { Red, Green };

// The names stand in the order of the enumerators, Red at 0 and Green at 1. The argument's value
// is unused; its type picks the overload.
constexpr std::array<std::string_view, 2> saved_names(Colour /*colour*/) {
    return {"Red", "Green"};
}

struct Sample {
    std::string name;
    Colour colour = Colour::Red;
    std::optional<std::pair<std::string, std::uint16_t>> place;
    std::map<std::string, std::set<int>> groups;

    bool operator==(const Sample&) const = default;

    // The order here is both the order of the written keys and the positions in the array form. As
    // self is a template parameter, the same list can serve a const record and one being filled.
    static void fields(auto& self, auto& field) {
        field.required("name", self.name);
        field.optional("colour", self.colour);
        field.optional("place", self.place);
        field.optional("groups", self.groups);
    }
};

TEST(Record, IsWrittenInDeclarationOrderAndReadsBack) {
    const Sample sample{"x", Colour::Green, {{"host", 80}}, {{"b", {2, 1}}, {"a", {}}}};
    const std::string text = write_record(sample);
    // A pair is written as an array, and the map and the set come out sorted, though they were
    // given as b, a and 2, 1.
    EXPECT_EQ(text, R"({"name":"x","colour":"Green","place":["host",80],"groups":{"a":[],"b":[1,2]}})");
    EXPECT_EQ(read_record<Sample>(text), sample);
}

TEST(Record, SkipsUnknownKeysAndTakesTheArrayForm) {
    EXPECT_EQ(read_record<Sample>(R"({"new":1,"name":"x"})"), Sample{"x"});
    // Values are taken by position, and the optional fields that the array is too short for keep
    // their defaults.
    EXPECT_EQ(read_record<Sample>(R"(["x","Green"])"), (Sample{"x", Colour::Green}));
}

TEST(Record, TakesTheLaterValueOfAKeyThatAMapGivesTwice) {
    // The second "a" replaces the first, giving {2} and not {1, 2}. A repeated field of the record
    // itself is refused instead.
    EXPECT_EQ(read_record<Sample>(R"({"name":"x","groups":{"a":[1],"b":[],"a":[2]}})"),
              (Sample{"x", Colour::Red, {}, {{"a", {2}}, {"b", {}}}}));
}

TEST(Record, IsRefusedWholeOverOneFault) {
    // Each text has a single fault. In the last, null is fine for the optional place, and it is
    // the fifth value for four fields that is refused.
    for (const char* text : {R"({})", R"({"name":1})", R"({"name":"x","name":"x"})", R"("x")",
                             R"({"name":"x","colour":"red"})", R"({"name":"x","place":["h",65536]})",
                             R"({"name":"x","place":["h"]})", R"({"name":"x","groups":null})",
                             R"({"name":"x","groups":{"a":[1.5]}})", R"(["x","Red",null,{},1])"}) {
        EXPECT_FALSE(read_record<Sample>(text)) << text;
    }
}

}  // namespace
}  // namespace kavex
