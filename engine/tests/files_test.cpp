/*
 * Follows file transfers from an offer or a send to the closing message. The engine asks with
 * ft_open, the phone answers with ft_where, and the engine then emits FtCmd::Start. The tests play
 * the transfer run themselves by feeding FtIn events, and check the view and the ft_close that the
 * phone hears. Transfers begun by the phone are called o1 here, and the engine's own first one s1.
 */
#include "file_service.hpp"

namespace kavex::engine {
namespace {

struct FileOffers : FileService {
    void offer(std::string_view id) {
        phone.send({{"t", "ft_offer"}, {"id", id}, {"cnt", 2}, {"size", 8000}});
    }

    void accept_offer() {
        offer("o1");
        command({{"cmd", "files_accept"}});
    }
};

TEST_F(FileOffers, AnAcceptedOfferIsFetchedFollowedAndReported) {
    accept_offer();
    EXPECT_EQ(emitted<Out::Notify>().at(0).kind, "fileoffer");
    EXPECT_EQ(phone.last("ft_open").dump(),
              R"({"cnt":2,"id":"o1","kind":"recv","rq":1,"size":8000,"t":"ft_open","want":"wifi"})");

    phone.send(where("o1").set("b5", false));
    const auto start = emitted<FtCmd::Start>().at(0);
    // The phone's b5 of false is what makes the start narrow.
    EXPECT_TRUE(start.recv && start.narrow);
    EXPECT_EQ(start.folder, config.folder);

    feed(FtIn::Progress{.moved = 1000});
    advance(2s);
    feed(FtIn::Progress{.moved = 3000, .done = 1});
    // 3000 of 8000 bytes is 37.5 percent, rounded down. Two seconds brought 2000 bytes, hence a
    // rate of 1000, and the remaining 5000 bytes take 5 seconds.
    EXPECT_EQ(view("files")["percent"], 37);
    EXPECT_EQ(view("files")["rate"], 1000.0);
    EXPECT_EQ(view("files")["eta"], 5);

    feed(FtIn::Done{.saved = {"/home/u/Kavex/a.jpg"}, .ok = true});
    EXPECT_EQ(stage(), "done");
    EXPECT_EQ(view("files")["saved"], Json::array({"a.jpg"}));
    // The close reports what was moved and saved, 3000 bytes and one file, not the 8000 bytes and
    // two files on offer.
    EXPECT_EQ(phone.last("ft_close").dump(), R"({"bytes":3000,"id":"o1","n":1,"ok":true,"t":"ft_close"})");
}

TEST_F(FileOffers, EveryOfferThatIsNotTakenIsToldWhy) {
    // The repeated offer changes nothing and gets no close, while a different id pushes the
    // waiting one out.
    for (const char* id : {"old", "old", "new"}) offer(id);
    command({{"cmd", "files_decline"}});
    send_a_file();
    // The engine's own transfer is under way by now, so this offer is turned away at once.
    offer("late");

    std::vector<std::string> closes;
    for (const Json& close : phone.all("ft_close"))
        closes.push_back(close["id"].text() + " " + close["why"].text());
    EXPECT_THAT(closes, ElementsAre("old newer", "new declined", "late busy"));
}

TEST_F(FileOffers, AnUnusableAnswerFailsTheTransfer) {
    // One field is spoilt at a time: a key one byte short, a port just past 65535, a host name
    // where an address belongs, another transfer's id. An err from the phone is passed on as it
    // is.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"key", b64_standard(ByteArray<31>{}), "bad_answer"},
        {"port", 65536, "bad_answer"},
        {"ip", Json::array({"phone.local"}), "bad_answer"},
        {"id", "another", "offer_gone"},
        {"err", "denied", "denied"},
    };
    for (const auto& [key, value, failure] : cases) {
        accept_offer();
        phone.send(where("o1").set(key, value));
        EXPECT_EQ(view("files")["err"], failure) << key;
    }
    EXPECT_THAT(emitted<FtCmd::Start>(), IsEmpty());
}

TEST_F(FileOffers, AnAnswerToAQuestionGivenUpIsClosedAndSparesTheNextOne) {
    send_a_file();
    // Built while the first question is the newest, so it carries that question's rq and not the
    // one asked later.
    const Json late = where("late");
    advance(26s);
    EXPECT_EQ(view("files")["err"], "no_answer");

    accept_offer();
    Json unnumbered = late;
    unnumbered.erase("rq");
    phone.send(late);
    phone.send(unnumbered);
    // Both strays are closed so that the phone does not keep serving them, and the question now
    // open goes on waiting.
    EXPECT_EQ(phone.count("ft_close"), 2);
    EXPECT_EQ(stage(), "asking");
}

TEST_F(FileOffers, APauseWhileAskingReachesTheRunAndThePhoneCanEndItThere) {
    accept_offer();
    phone.send({{"t", "ft_pause"}, {"id", "o1"}});
    clear();
    // The clear above also emptied the phone's record of ft_open, so the rq has to be given by
    // hand.
    phone.send(where("o1").set("rq", 1));
    EXPECT_EQ(stage(), "paused");
    // The run is started and then paused: a pause that came before there was a run must not be
    // forgotten.
    EXPECT_THAT(emitted<FtCmd::Pause>(), SizeIs(1));

    phone.send({{"t", "ft_where"}, {"id", "o1"}, {"err", "stopped"}});
    ASSERT_THAT(emitted<FtCmd::Cancel>(), SizeIs(1));
    feed(FtIn::Done{.why = "cancelled"});
    // The run itself ends as cancelled, but the phone's reason came first and is the one shown.
    EXPECT_EQ(view("files")["err"], "stopped");
}

TEST_F(FileOffers, AHotspotIsShownUntilThePhoneAnswersOnIt) {
    send_a_file();
    phone.send(where("s1").set("ssid", "Phone").set("pass", "secret"));
    EXPECT_EQ(view("files")["join"]["ssid"], "Phone");
    EXPECT_EQ(emitted<FtCmd::Start>().at(0).reach, 90s);
    feed(FtIn::Answered{});
    EXPECT_EQ(stage(), "moving");
    // An answer from the phone proves that the computer has joined, so the network's name and
    // password are taken off the screen.
    EXPECT_TRUE(view("files")["join"].is_null());
}

TEST_F(FileOffers, ARunCancelledOfflineIsReportedWhenThePhoneReturns) {
    send_a_file();
    phone.send(where("s1"));
    phone.disconnect();
    command({{"cmd", "files_cancel"}});
    feed(FtIn::Done{.why = "cancelled"});
    EXPECT_EQ(stage(), "idle");
    send_a_file();
    // Without a phone a new transfer fails at once; that must not displace the close still owed
    // for s1.
    EXPECT_EQ(view("files")["err"], "unavailable");

    phone.connect();
    EXPECT_EQ(phone.last("ft_close")["id"], "s1");
}

TEST_F(FileOffers, CountsSizesAndAddressesAreBounded) {
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    Json files = Json::array({{{"name", "no path"}}});
    Json addresses;
    for (int i = 0; i < 600; ++i) {
        // Three of these sizes already exceed 64 bits, so the total has to stop at the maximum
        // instead of wrapping round. The entry without a path is skipped and 500 of the 600 others
        // are taken.
        files.push({{"path", "/f"}, {"name", "f"}, {"size", most / 2}});
        addresses.push(fmt::format("10.0.0.{}", i / 2 % 100));
    }
    command({{"cmd", "files_send"}, {"files", files}});
    EXPECT_EQ(phone.last("ft_open")["cnt"], 500);
    EXPECT_EQ(phone.last("ft_open")["size"], most);

    phone.send(where("s1").set("ip", addresses));
    const auto hosts = emitted<FtCmd::Start>().at(0).server.hosts;
    EXPECT_THAT(hosts, SizeIs(16));
    EXPECT_EQ(hosts.back(), "10.0.0.15");
    // Half of the 64-bit range times 100 would overflow, so the percentage cannot be worked out by
    // a plain multiplication first.
    feed(FtIn::Progress{.moved = most / 2 + 1});
    EXPECT_EQ(view("files")["percent"], 50);
}

}  // namespace
}  // namespace kavex::engine
