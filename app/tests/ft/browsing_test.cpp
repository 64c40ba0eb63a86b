/*
 * Tests Browsing against a scripted FileServer: lists, small pictures and their cache, and what
 * happens when a channel or a session ends. Pictures come back as the text of their own id, so a
 * mix-up between channels would show. `woken` receives a message when a waiting `thumb` calls
 * back.
 */
#include "ft/browsing.hpp"

#include <future>

#include "fixtures.hpp"

namespace kavex::app::ft {
namespace {

void send_picture(Peer& peer, const Json& request) {
    peer.reply({{"size", request["id"].text().size()}});
    peer.send_data(bytes_of(request["id"].text()));
}

class Browse : public testing::Test {
protected:
    void open(FileServer::Script script) { browsing.open(server.emplace(std::move(script)).address()); }

    std::optional<std::string> thumb(const std::string& id) {
        const auto picture = browsing.thumb(id, [this] { woken.send(true); });
        return picture ? std::optional{std::string{text_of(*picture)}} : std::nullopt;
    }

    auto thumb_later(const std::string& id) {
        return std::async(std::launch::async, [this, id] { return thumb(id); });
    }

    // Members die in reverse order: `browsing` first, then the server, and last the counter and
    // channels that scripts use.
    Events events;
    Channel<bool> woken;
    std::atomic<int> requests = 0;
    Channel<bool> go_on;
    std::optional<FileServer> server;
    Browsing browsing{events.sink()};
};

TEST_F(Browse, EachListEndsInOneEventWithItsNumber) {
    browsing.list({.kind = "photo", .seq = 1});
    EXPECT_EQ(events.next<FtIn::BrowseFailed>().why, "over");

    open([](Peer& peer, const Json& request) {
        if (request["kind"] == "video") return peer.reply({{"err", "perm"}});
        EXPECT_EQ(request.dump(), R"({"before":9,"kind":"photo","n":60,"op":"list"})");
        peer.reply(*Json::parse(R"({"more":true,"partial":1,"items":[{"id":7},{"id":"i:1","size":-1},
            {"id":"i:2","name":"b","size":3,"ts":4,"added":5,"dur":6}]})"));
    });
    browsing.list({.kind = "video", .seq = 2});
    EXPECT_THAT(events.next<FtIn::BrowseFailed>(), testing::FieldsAre("perm", 2));
    browsing.list({.kind = "photo", .before = 9, .seq = 3, .limit = 60});
    // The item whose id is a number is left out; a missing name becomes "file", and a negative
    // size 0.
    const auto entries = testing::ElementsAre(testing::FieldsAre("i:1", "file", 0, 0, 0, std::nullopt),
                                              testing::FieldsAre("i:2", "b", 3, 4, 5, 6));
    EXPECT_THAT(events.next<FtIn::BrowseItems>(), testing::FieldsAre(entries, 3, true, false));
}

TEST_F(Browse, APageOfPicturesSharesThreeChannelsAndIsKeptUntilCleared) {
    open([&](Peer& peer, const Json& request) {
        // The first two requests wait until a third arrives and closes the channel, which proves
        // three at once; later ones pass straight through.
        if (++requests == 3) go_on.close();
        std::ignore = go_on.receive_for(patience);
        send_picture(peer, request);
    });
    std::map<std::string, std::future<std::optional<std::string>>> page;
    for (int n = 0; n < 30; ++n) page["i:" + std::to_string(n)] = thumb_later("i:" + std::to_string(n));
    for (auto& [id, picture] : page) EXPECT_EQ(picture.get(), id);
    EXPECT_EQ(server->channels_opened(), 1 + 3);  // One to find the server.

    browsing.stop(false);
    EXPECT_TRUE(eventually([&] { return server->channels_open() == 0; }));
    // Comes from the cache, as the session is over and the count below stays at 30.
    EXPECT_EQ(thumb("i:5"), "i:5");
    EXPECT_EQ(requests, 30);

    browsing.stop(true);
    // Now the cache is empty and no session is open, so the call waits until `shut_down` ends it
    // with nothing.
    auto waiting = thumb_later("i:5");
    ASSERT_TRUE(woken.receive_for(patience));
    browsing.shut_down();
    EXPECT_EQ(waiting.get(), std::nullopt);
}

TEST_F(Browse, OnlyItemIdsAreAskedFor) {
    open(send_picture);
    // The script would answer any id, so a null comes from the check of its form. The last one has
    // twenty digits; nineteen still pass.
    for (const auto* id : {"i:", "x:1", "ii:1", "i:12a", "i:../1", "i:12345678901234567890"}) {
        EXPECT_EQ(thumb(id), std::nullopt) << id;
    }
    EXPECT_EQ(thumb("d:1234567890123456789"), "d:1234567890123456789");
}

TEST_F(Browse, AChannelThatThePhoneClosedIsReplacedQuietly) {
    open([](Peer& peer, const Json& request) {
        send_picture(peer, request);
        peer.hang_up();
    });
    EXPECT_EQ(thumb("i:1"), "i:1");
    EXPECT_EQ(thumb("i:2"), "i:2");
    EXPECT_EQ(woken.size(), 0);
}

TEST_F(Browse, ABrokenFetchClosesItsSessionAndIsRepeatedOnTheNext) {
    open([&](Peer& peer, const Json& request) {
        // One byte over 2 MiB is too large and closes the session; the second request, on the
        // reopened one, is answered properly.
        ++requests == 1 ? peer.reply({{"size", 2_MiB + 1}}) : send_picture(peer, request);
    });
    auto picture = thumb_later("v:1");
    EXPECT_THAT(events.next<FtIn::BrowseClosed>(), testing::FieldsAre("transfer", "small picture too large"));
    ASSERT_TRUE(woken.receive_for(patience));
    browsing.open(server->address());
    EXPECT_EQ(picture.get(), "v:1");
}

TEST_F(Browse, AQuietSessionIsReportedButStaysOpen) {
    const FileServer phone{send_picture};
    Browsing impatient{events.sink(), 50ms};
    impatient.open(phone.address());
    EXPECT_EQ(events.next<FtIn::BrowseClosed>().why, "quiet for a minute");
    // A callback would mean that the session had been lost.
    EXPECT_TRUE(impatient.thumb("i:1", [] { FAIL(); }));
}

TEST(ThumbCache, IsEmptiedWholeWhenFullAndTakesNothingFromBeforeAClear) {
    ThumbCache cache;
    const auto epoch = cache.epoch();
    cache.store("i:1", Bytes(2), epoch);
    cache.store("i:1", Bytes(1), epoch);
    // Fills the cache exactly, as the second `i:1` replaced the first: 1 + (capacity - 1). Had
    // both counted, the two extra bytes would have emptied it.
    cache.store("i:2", Bytes(ThumbCache::capacity - 1), epoch);
    EXPECT_TRUE(cache.find("i:1"));
    cache.store("i:3", Bytes(1), epoch);
    EXPECT_FALSE(cache.find("i:1"));
    EXPECT_TRUE(cache.find("i:3"));

    cache.clear();
    // The epoch is older than the clear, so a fetch begun before it cannot refill the cache.
    cache.store("i:4", Bytes(1), epoch);
    EXPECT_FALSE(cache.find("i:4"));
}

}  // namespace
}  // namespace kavex::app::ft
