/*
 * Runs whole transfers against a scripted FileServer on loopback and judges them by events, notes
 * and the files left behind. A test sets the script, starts a fetch or an upload, and waits for
 * Done, whose `why` names the reason of a failure. Scripts run on a thread per channel, so they
 * count with an atomic and meet the test through channels. In these tests a note stands for a
 * failed try, so empty notes prove that something was not counted as a failure.
 */
#include "ft/run.hpp"

#include "fixtures.hpp"

namespace kavex::app::ft {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr ByteView nothing;

ByteView requested_part(ByteView content, const Json& request) {
    return content.subspan(*request["off"].as_int(), *request["len"].as_int());
}

class Transfer : public testing::Test {
protected:
    void serve(FileServer::Script script) { server.emplace(std::move(script)); }

    void fetch(std::vector<engine::FtPick> picks = {}) {
        transfer.run(FtCmd::Start{
            .server = server->address(), .picks = std::move(picks), .folder = folder.path(), .recv = true});
    }

    void send(std::vector<engine::FtFile> files) {
        transfer.run(FtCmd::Start{.server = server->address(), .files = std::move(files)});
    }

    FtIn::Done done() { return events.next<FtIn::Done>(); }

    // `transfer` is destroyed first, then the server, so the members that scripts and the sink
    // refer to are still there.
    Folder folder;
    Events events;
    std::atomic<int> requests = 0;  ///< For scripts to count with.
    Channel<bool> reached;          ///< For scripts to say that the moment has come.
    Channel<bool> go_on;
    std::optional<FileServer> server;
    FileTransfer transfer{events.sink()};
};

TEST_F(Transfer, AnOfferIsReadLenientlyAndItemsWithOneIdAreAllFetched) {
    serve([&](Peer& peer, const Json& request) {
        if (request["op"] == "get") return peer.send_segment(bytes_of(std::to_string(++requests)));
        // The error is not text and is ignored, the item without an id is dropped, and three
        // remain.
        peer.reply(*Json::parse(R"({"err":5,"items":[{"id":"a"},{"name":"no id"},
            {"id":"a","name":"b","size":1},{"id":"a","name":"b","size":1.5}]})"));
    });
    fetch();
    const auto offer = events.next<FtIn::Offer>().items;
    ASSERT_EQ(offer.size(), 3);
    // Sizes 0, 1 and 0: a missing or fractional size counts as 0.
    EXPECT_EQ(offer[0].size + offer[1].size + offer[2].size, 1);

    const auto end = done();
    EXPECT_TRUE(end.ok);
    EXPECT_THAT(end.saved, ElementsAre(folder.path() / "file", folder.path() / "b", folder.path() / "b (2)"));
    // The contents are the request counter, so the three files came from three separate gets.
    EXPECT_THAT(folder.contents(), ElementsAre(Pair("b", "2"), Pair("b (2)", "3"), Pair("file", "1")));
}

TEST_F(Transfer, AFileOfUnknownSizeKeepsNoTailOfAFailedTry) {
    serve([&](Peer& peer, const Json& request) {
        EXPECT_EQ(request["len"], -1);
        // The second answer is shorter. If the first try's bytes stayed, the file would read
        // "shorth longer text".
        if (++requests > 1) return peer.send_segment(bytes_of("short"));
        peer.reply(Json::object());
        peer.send_data(bytes_of("a much longer text"));
        peer.reply({{"sha", "00"}});
    });
    // The largest 64-bit value means an unknown size, requested as a length of -1.
    fetch({{.id = "d:1", .name = "a", .size = std::numeric_limits<std::uint64_t>::max()}});
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, ElementsAre("connection lost (segment hash wrong), try 1"));
    EXPECT_THAT(folder.contents(), ElementsAre(Pair("a", "short")));
}

TEST_F(Transfer, AnOverrunLeavesTheVerifiedNextSegmentAlone) {
    const Bytes content = core::random(8_MiB + 10);
    // The part file reaches its full size once the last 10 bytes are written.
    const auto tail_is_there = [&] {
        const auto parts = std::filesystem::directory_iterator{folder.path()};
        return parts != end(parts) && parts->file_size() == content.size();
    };
    serve([&](Peer& peer, const Json& request) {
        // `requests` counts only asks for the first segment, as the tail's offset ends the
        // condition early.
        if (request["off"] != 0 || ++requests > 1) return peer.send_segment(requested_part(content, request));
        EXPECT_TRUE(eventually(tail_is_there));
        // Five bytes too many, which would zero half of the verified tail if they were written.
        peer.send_segment(Bytes(8_MiB + 5));
    });
    fetch({{"d:1", "a", content.size()}});
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, ElementsAre("connection lost (segment short), try 1"));
    EXPECT_TRUE(folder.contents()["a"] == text_of(content));
}

TEST_F(Transfer, PicksThatAreGoneAreCountedOnceAndFailOnlyARunThatSavedNothing) {
    serve([](Peer& peer, const Json& request) {
        request["id"] == "here" ? peer.send_segment(nothing) : peer.reply({{"err", "missing"}});
    });
    // The first pick spans a vast number of segments, yet adds one to the count.
    fetch({{"gone", "a", std::numeric_limits<std::int64_t>::max()}, {"gone", "b", 1}});
    EXPECT_EQ(events.next<FtIn::Gone>().count, 2);
    EXPECT_EQ(done().why, "missing");

    fetch({{"gone", "a", 1}, {"here", "b", 0}});
    EXPECT_EQ(events.next<FtIn::Gone>().count, 1);
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(folder.contents(), ElementsAre(Pair("b", "")));
}

TEST_F(Transfer, APickThatShrinksMidwayIsFetchedAnew) {
    serve([&](Peer& peer, const Json& request) {
        // The first segment still succeeds; the second lies beyond the shrunken file. A request
        // from the start with another length then learns the new size of 5.
        if (request["len"] == 8_MiB) return peer.send_segment(Bytes(8_MiB), 9_MiB);
        if (request["off"] != 0) return peer.reply({{"err", "bad"}});
        peer.send_segment(requested_part(bytes_of("small"), request), 5);
    });
    fetch({{"d:1", "a", 9_MiB}});
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, IsEmpty());
    EXPECT_TRUE(folder.contents()["a"] == "small");
}

TEST_F(Transfer, APickThatKeepsChangingEndsTheRun) {
    // Each answer names a new size, 1 to 4, and the fourth ends the run.
    serve([&](Peer& peer, const Json&) { peer.reply({{"size", ++requests}}); });
    fetch({{"d:1", "a", 0}});
    EXPECT_EQ(done().why, "a file keeps changing");
    EXPECT_EQ(requests, 4);
}

TEST_F(Transfer, PausesAreNoFailuresHoweverSoonTheyAreOver) {
    // More than the seven failures that end a run, so pauses counted as failures would show.
    constexpr int calls = 8;
    serve([&](Peer& peer, const Json&) {
        if (++requests > calls) return peer.send_segment(bytes_of("whole"));
        peer.reply(Json::object());
        reached.send(true);
        peer.stall();
    });
    fetch({{"d:1", "a", 5}});
    for (int call = 0; call < calls; ++call) {
        ASSERT_TRUE(reached.receive_for(patience));
        transfer.run(FtCmd::Pause{});
        // Half of the resumes come after the channel has closed, the others perhaps before the
        // pause has taken effect.
        if (call % 2 == 0) {
            ASSERT_TRUE(eventually([&] { return server->channels_open() == 0; }));
        }
        transfer.run(FtCmd::Resume{});
    }
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, IsEmpty());
    EXPECT_TRUE(eventually([&] { return server->channels_open() == 0; }));
}

TEST_F(Transfer, ThePhonesPauseLastsUntilAResumeEvenOneThatOvertookIt) {
    serve([&](Peer& peer, const Json&) {
        // The first answer waits for `go_on`, so the resume overtakes the phone's pause and
        // cancels it. The second finds the channel closed and pauses at once, this time until the
        // resume at the end.
        if (++requests > 2) return peer.send_segment(nothing);
        reached.send(true);
        std::ignore = go_on.receive_for(patience);
        peer.reply({{"err", "paused"}});
    });
    fetch({{"d:1", "a", 0}});
    ASSERT_TRUE(reached.receive_for(patience));
    transfer.run(FtCmd::Resume{});
    go_on.close();

    ASSERT_TRUE(reached.receive_for(patience));
    ASSERT_TRUE(eventually([&] { return server->channels_open() == 0; }));
    // Progress goes on during a pause, so three of them give a wrongly continued run the time to
    // ask again.
    for (int ticks = 0; ticks < 3; ++ticks) events.next<FtIn::Progress>();
    EXPECT_EQ(requests, 2);
    transfer.run(FtCmd::Resume{});
    EXPECT_TRUE(done().ok);
}

TEST_F(Transfer, AFailedRenameIsNeverASuccessEvenWhenAPauseCameFirst) {
    serve([&](Peer& peer, const Json&) {
        peer.reply(Json::object());
        EXPECT_TRUE(eventually([&] { return !folder.contents().empty(); }));
        // The part file is the folder's sole entry; without it the later rename fails.
        std::filesystem::remove(folder.path() / folder.contents().begin()->first);
        peer.reply({{"sha", hex(core::sha256(nothing))}});
        reached.send(true);
    });
    fetch({{"d:1", "a", 0}});
    ASSERT_TRUE(reached.receive_for(patience));
    // Gives the rename time to fail before the pause arrives.
    for (int ticks = 0; ticks < 3; ++ticks) events.next<FtIn::Progress>();
    transfer.run(FtCmd::Pause{});
    transfer.run(FtCmd::Resume{});
    const auto end = done();
    EXPECT_EQ(end.why, "pc_write");
    EXPECT_THAT(end.saved, IsEmpty());
}

TEST_F(Transfer, QuittingRemovesThePartFilesOfTheRunAndNoOthers) {
    // Looks like a part file of another run, so it must survive.
    std::ignore = folder.put(".kavex-ffffff-0.part", nothing);
    serve([](Peer& peer, const Json&) {
        peer.reply(Json::object());
        peer.stall();
    });
    fetch({{"d:1", "a", 20_MiB}});
    ASSERT_TRUE(eventually([&] { return folder.contents().size() == 2; }));
    transfer.shut_down();
    EXPECT_THAT(folder.contents(), ElementsAre(Pair(".kavex-ffffff-0.part", _)));
    EXPECT_EQ(done().why, "stopped");
}

TEST_F(Transfer, AnUploadWhoseLastStepFailedRepeatsOnlyThat) {
    Channel<std::string> heard;
    serve([&](Peer& peer, const Json& request) {
        heard.send(request["op"].text());
        // Only the first "done" fails; null as the error means success.
        if (request["op"] == "done") return peer.reply({{"err", ++requests == 1 ? Json("busy") : Json()}});
        peer.reply(Json::object());
        Bytes data;
        // Three bytes were announced, so the fourth that the file now has is neither sent nor
        // hashed.
        EXPECT_EQ(peer.receive(&data)["sha"], hex(core::sha256(bytes_of("caf"))));
        EXPECT_EQ(text_of(data), "caf");
        peer.reply(Json::object());
    });
    // Its name is not UTF-8, and it has grown since it was chosen.
    send({{.path = folder.put("caf\xE9", bytes_of("cafe")), .name = "caf\xE9", .size = 3}});
    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, ElementsAre("connection lost (phone said busy), try 1"));
    // One put and two dones: the verified data is not sent again.
    for (const auto* op : {"put", "done", "done"}) EXPECT_EQ(heard.try_receive(), op);
}

TEST_F(Transfer, APausedUploadSendsItsSegmentWholeAgainWithoutAFailure) {
    const Bytes content = core::random(1_MiB + 1);
    Channel<Json> heard;
    serve([&](Peer& peer, const Json& request) {
        heard.send(request);
        peer.reply(Json::object());
        if (request["op"] != "put") return;
        Bytes data;
        const Json end = peer.receive(&data);
        // The data has arrived but is not confirmed, so the pause must cost the whole segment.
        if (++requests == 1) {
            reached.send(true);
            return peer.stall();
        }
        EXPECT_EQ(end["sha"], hex(core::sha256(content)));
        EXPECT_TRUE(data == content);
        peer.reply(Json::object());
    });
    send({{.path = folder.put("a", content), .name = "a", .size = content.size()}});
    ASSERT_TRUE(reached.receive_for(patience));
    transfer.run(FtCmd::Pause{});
    ASSERT_TRUE(eventually([&] { return server->channels_open() == 0; }));
    transfer.run(FtCmd::Resume{});

    EXPECT_TRUE(done().ok);
    EXPECT_THAT(events.notes, IsEmpty());
    const auto first = heard.try_receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(heard.try_receive(), first);
    EXPECT_EQ(heard.try_receive().value()["op"], "done");
}

TEST_F(Transfer, SomeFailuresEndTheRunAtOnce) {
    serve([](Peer& peer, const Json& request) {
        request["name"] == "" ? peer.reply(Json::object()) : peer.reply({{"err", request["name"]}});
    });
    const std::string path = folder.put("a", bytes_of("abc"));
    // The first two are refused by the phone under their own name. The third file has 3 bytes
    // instead of 4, and the fourth does not exist.
    const std::pair<engine::FtFile, std::string> cases[] = {
        {{.path = path, .name = "perm"}, "perm"},
        {{.path = path, .name = "space"}, "space"},
        {{.path = path, .size = 4}, "pc_read"},
        {{.path = path + "x"}, "pc_read"},
    };
    for (const auto& [file, why] : cases) {
        send({file});
        EXPECT_EQ(done().why, why);
    }
    // A folder cannot be made below a regular file.
    transfer.run(
        FtCmd::Start{.server = server->address(), .picks{{"d:1"}}, .folder = path + "/b", .recv = true});
    EXPECT_EQ(done().why, "pc_write");
    transfer.run(FtCmd::Start{});
    EXPECT_EQ(done().why, "could not start");
    EXPECT_THAT(events.notes, IsEmpty());
}

TEST_F(Transfer, TheSeventhFailureEndsTheRun) {
    serve([](Peer& peer, const Json&) { peer.reply({{"err", "busy"}}); });
    ft::Run{{.server = server->address(), .recv = true}, events.sink(), 1ms}.run({});
    EXPECT_EQ(done().why, "busy");
    // The seventh failure leaves a note as well before the run gives up.
    EXPECT_EQ(events.notes.size(), 7);
}

TEST_F(Transfer, OnlyAServerWithTheKeyIsReached) {
    serve([](Peer& peer, const Json&) { peer.reply(Json::object()); });
    FtCmd::Start start{.server = server->address(), .folder = folder.path(), .recv = true};
    // The server listens on the last address, so the run must go on past the first two.
    start.server.hosts = {"127.0.0.2", "127.0.0.3", "127.0.0.1"};
    transfer.run(start);
    EXPECT_TRUE(done().ok);

    start.server.key = {};
    transfer.run(start);
    // Two hosts refuse and one fails the proof, but equal reasons are named once.
    EXPECT_EQ(done().why, "unreachable (connect ConnectionRefused, not our phone (proof wrong))");
}

}  // namespace
}  // namespace kavex::app::ft
