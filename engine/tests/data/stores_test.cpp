#include "../../../base/tests/heap.hpp"
#include "data/page_set.hpp"
#include "data/samples.hpp"

namespace kavex::engine::samples {
namespace {

/// Every key of every record, as the saved form has them.
constexpr std::string_view full_store =
    R"({"contacts":[{"id":"1","n":"Ann","p":[["555","home"]],"ph":"0123abcd"}],"contacts_v":"c",)"
    R"("me":{"id":"me","n":"I","p":[],"ph":null},)"
    R"("calls":[{"id":"2","num":"555","name":null,"kind":3,"ts":4,"dur":5,"sim":1}],"calls_v":"k",)"
    R"("texts":[{"id":"b3","peer":"555","name":"Ann","body":"hi","date":6,"incoming":false,"status":"Failed",)"
    R"("error":"e","bridge_id":"3","sim":null,"delivered":false,"live_id":"x"}],"smslog_v":"s",)"
    R"("unread":{"1":2,"555":4294967295},"calls_seen_init":true,"calls_seen_offered":true,)"
    R"("unseen_missed":["2@4"],"pending_missed":[{"id":"a","peer":"1"}],)"
    R"("seen_live":[{"id":"b","peer":"2","age":1}],"remote_calls_seen":{"ts":1,"up_row":2,"lids":["l"],"op":null},)"
    R"("pending_calls_seen_out":{"ts":3,"up_row":4,"lids":[],"op":"c-1"},"missed_badge_off":true,)"
    R"("calls_floor_ts":4,"calls_floor_row":2,"cc":"1","sms_state_offered":true,"unseen":["u","v"],)"
    R"("hidden":{"texts":[{"row":null,"peer":"1","words":"w","date":2,"incoming":true}],)"
    R"("threads":[{"peer":"1","up_to":2,"up_to_row":3}],"rows":["b1@2"]},)"
    R"("state_out":{"hides":[{"n":1,"gone":{"Row":{"b":"1","ts":2,"out":true,"id":"i","num":"n","fp":"f"}},"at":3},)"
    R"({"n":2,"gone":{"Names":["n"]},"at":3},{"n":3,"gone":{"Cut":{"peer":"p","row":1,"ts":2,"old":3}},"at":3}],)"
    R"("reads":["r"],"next_n":3},"sms_del_offered":true,)"
    R"("del_out":{"ops":[{"op":"d-1","what":{"Rows":[["1",2,true]]},"at":3},)"
    R"({"op":"d-2","what":{"Live":[{"id":"i","num":"n","fp":"f","ts":2,"out":false}]},"at":3},)"
    R"({"op":"d-3","what":{"Thread":{"peer":"p","row":1,"ts":2}},"at":3}]},"sms_del_refused":true})";

TEST(SavedStores, ReadBackEqual) {
    EXPECT_EQ(write_record(read_record<Stores>(full_store).value()), full_store);
    const auto least = read_record<Stores>(
        R"({"contacts":[],"contacts_v":"","calls":[],"calls_v":"","texts":[],"smslog_v":"","unread":{},"new":1})");
    EXPECT_EQ(write_record(least.value()), write_record(Stores{}));
}

TEST(SavedStores, TakeTheLaterCountOfAConversationNamedTwice) {
    std::string text{full_store};
    const std::string_view counts = R"("unread":{"1":2,)";
    text.replace(text.find(counts), counts.size(), R"("unread":{"1":2,"1":7,)");
    EXPECT_EQ(read_record<Stores>(text).value().unread.at("1"), 7);
}

TEST(SavedStores, AreRefusedWholeWhenDamaged) {
    const std::pair<std::string_view, std::string_view> damages[] = {
        {R"("contacts":)", R"("Contacts":)"},
        {R"("cc":"1")", R"("cc":"1","cc":"1")"},
        {R"("cc":"1")", R"("cc":null)"},
        {"4294967295", "4294967296"},
        {R"("Failed")", R"("Lost")"},
        {R"(["555","home"])", R"(["555"])"},
        {R"({"Names":["n"]})", R"("Names")"},
        {R"({"Names":["n"]})", R"({"Others":["n"]})"},
        {R"(,"old":3)", ""},
    };
    for (const auto& [sound, damaged] : damages) {
        std::string text{full_store};
        text.replace(text.find(sound), sound.size(), damaged);
        EXPECT_FALSE(read_record<Stores>(text)) << sound;
    }
}

TEST(Contacts, AreSortedByNameAndFoundByAnyFormOfTheirNumber) {
    Stores stores;
    const Json rows = parsed(R"([{"n":"b","p":[["+1 555"],[7],"x",["0666","work"]],"ph":"../photo"},
        {"n":"A","p":[["0555"],[""]]},{"n":"no numbers"},{"n":"a","p":[]}])");
    stores.set_contacts("v", rows.items(), parsed(R"({"id":"9","n":"I","p":[["777"]]})"));

    const auto& contacts = stores.contacts.saved();
    ASSERT_THAT(contacts, SizeIs(3));
    EXPECT_EQ(contacts[0].n + contacts[1].n, "Aa");
    EXPECT_EQ(contacts[2].json(),
              parsed(R"({"id":"","n":"b","p":[["+1 555",""],["0666","work"]],"ph":null})"));
    EXPECT_EQ(stores.me->id, "me");

    EXPECT_EQ(stores.name_of("001555", "1"), "A");
    EXPECT_EQ(stores.name_of("001555", "44"), "b") << "the index follows the country code";
    EXPECT_EQ(stores.name_of("777", "1"), std::nullopt);
    EXPECT_EQ(stores.name_of("", "1"), std::nullopt) << "a withheld number";

    stores.set_contacts("w", {}, nullptr);
    EXPECT_EQ(stores.name_of("0666", "1"), std::nullopt);
    EXPECT_FALSE(stores.me);
}

Json page(std::int64_t number, std::int64_t count, Json::Array rows, std::string_view version = "v") {
    return {{"v", version}, {"pg", number}, {"pgs", count}, {"list", std::move(rows)}};
}

TEST(Pages, JoinInOrderWhateverOrderTheyComeIn) {
    PageSet pages;
    EXPECT_FALSE(pages.add(page(1, 3, {"stale"}, "earlier")));
    EXPECT_FALSE(pages.add(page(2, 3, {"replaced"})));
    EXPECT_FALSE(pages.add(page(0, 3, {1, 2}).set("me", "card")));
    EXPECT_FALSE(pages.add(page(2, 3, {4})));
    for (const Json& stray :
         {page(3, 3, {}), page(-1, 3, {}), page(0, 0, {}), page(0, 1, {}).set("pgs", 1.0)}) {
        EXPECT_FALSE(pages.add(stray));
    }
    EXPECT_EQ(pages.add(page(1, 3, {3}).set("mode", "add")), (Json::Array{1, 2, 3, 4}));
    EXPECT_EQ(pages.own_card(), "card");
    EXPECT_FALSE(pages.full());
    EXPECT_FALSE(pages.add(page(0, 3, {})));
}

TEST(Pages, ThatTakeTooMuchMemoryAreDropped) {
    PageSet pages;
    const Json::Array half{std::string(PageSet::max_size / 2, 'x')};
    for (int copy = 0; copy < 2; ++copy) EXPECT_FALSE(pages.add(page(0, 2, half)));
    EXPECT_TRUE(pages.add(page(1, 2, {}))) << "a repeated page counts once";

    EXPECT_FALSE(pages.add(page(0, 2, half)));
    EXPECT_FALSE(pages.add(page(1, 2, half)));

    constexpr int many = 70'000;
    for (int number = 0; number < many; ++number) ASSERT_FALSE(pages.add(page(number, many, {})));
}

TEST(Pages, ThatAreReplacedGiveTheirMemoryBack) {
    PageSet pages;
    const std::size_t before = heap_in_use();
    ASSERT_FALSE(pages.add(page(0, 2, Json::Array(100'000))));
    ASSERT_FALSE(pages.add(page(0, 2, {})));
    EXPECT_LT(heap_in_use(), before + 1_MiB);
}

}  // namespace
}  // namespace kavex::engine::samples
