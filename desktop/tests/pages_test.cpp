
/*
 * Exercises what a page can ask of the shell: commands by name, and pictures and assets by scheme
 * and path. A request is answered through a callback, either with a response or with an empty
 * optional for not found. Thumbnails take a detour through their own workers, which the tests run
 * or drop by hand. The last test leaves the fakes and puts real threads in a WorkerPool.
 */
#include <latch>
#include <set>

#include "kavex_desktop/worker_pool.hpp"

#include "shell_fixture.hpp"

namespace kavex::desktop {
namespace {

using namespace std::string_view_literals;

struct PagesTest : ShellTest {
    // Runs the thumbnail workers before the loop, so an answer that a worker hands back to the
    // loop has arrived by the end. Without an answer, at(0) throws and the test fails.
    std::optional<WebResponse> fetch(const char* scheme, const char* path) {
        std::vector<std::optional<WebResponse>> answers;
        shell->serve(scheme, path,
                     [&](std::optional<WebResponse> answer) { answers.push_back(std::move(answer)); });
        thumbnail_workers.work();
        loop.advance(0s);
        return answers.at(0);
    }
};

TEST_F(PagesTest, ACommandWithABadNameOrArgumentIsRefusedAndHasNoEffect) {
    const std::pair<const char*, Json> cases[] = {
        {"App_quit", {}},
        {"app_quit ", {}},
        {"view", {{"what", "link"}}},
        {"command", Json::object()},
        {"set_dnd", {{"on", 1}}},
        {"panel_resize", {{"height", "300"}}},
        {"panel_open_main", {{"tab", 1}}},
        {"save_log", {{"name", "a"}, {"lines", Json::array({1})}}},
        {"set_native_labels", {{"labels", {{"open", 1}}}}},
        {"request_mic", {}},
    };
    // Forgets what the page heard at the start, so that an empty list below means the refused
    // commands sent nothing.
    main.events.clear();
    for (const auto& [name, arguments] : cases)
        EXPECT_TRUE(invoke(name, arguments).contains("error")) << name;
    EXPECT_TRUE(main.events.empty() && runtime.commands.empty() && !loop.ended &&
                std::filesystem::is_empty(folder));
}

TEST_F(PagesTest, PicturesComeFromTheRuntime) {
    // A thumbnail's path writes the colon of its key as a hyphen: only the first one is turned
    // back, so i-1-2 finds i:1-2.
    runtime.pictures = {{"abcd", "photo"}, {"i:1-2", "thumb"}};
    const auto photo = fetch(photo_scheme, "///abcd").value();
    const auto thumb = fetch(thumb_scheme, "/i-1-2").value();
    EXPECT_EQ(photo.body + thumb.body, "photothumb");
    EXPECT_THAT(photo.headers, ElementsAre(WebResponse::Header{"cache-control", "max-age=86400"}));
    EXPECT_THAT(thumb.headers, ElementsAre(WebResponse::Header{"cache-control", "no-store"}));
    EXPECT_FALSE(fetch(photo_scheme, "/"));
    EXPECT_FALSE(fetch(thumb_scheme, "/i-3"));
}

TEST_F(PagesTest, AThumbnailThatNoThreadFetchesIsNotFound) {
    runtime.pictures = {{"i:1", "thumb"}};
    std::vector<std::optional<WebResponse>> answers;
    shell->serve(thumb_scheme, "/i-1", [&](auto answer) { answers.push_back(std::move(answer)); });
    // Destroys the waiting task without running it. The request must still get its one answer, or
    // the page would wait for ever.
    thumbnail_workers.tasks.clear();
    ASSERT_THAT(answers, SizeIs(1));
    EXPECT_FALSE(answers[0]);
}

TEST_F(PagesTest, AnAssetIsServedByItsExactPathAndOnlyWhole) {
    constexpr auto hello = "\x0f\x02\x80hello\x03"sv;
    // The third field is a script's hash in hexadecimal. The page's policy lists it in Base64: 61
    // 62 63 are the bytes "abc", hence YWJj below. The last asset has 6 of its 9 stored bytes and
    // must not be served in part.
    const Asset assets[] = {
        {"/index.html", hello}, {"/app.js", hello, "616263"}, {"/cut.css", hello.substr(0, 6)}};
    setup.assets = assets;
    // The shell is given its setup when it is built, so new assets need a new shell.
    restart();

    const auto page = fetch(page_scheme, "/index.html").value();
    EXPECT_EQ(page.body, "hello");
    EXPECT_EQ(page.content_type, "text/html");
    EXPECT_EQ(page.headers.at(0).value,
              "default-src 'self'; img-src 'self' data: kavex-photo: kavex-thumb:; style-src 'self' "
              "'unsafe-inline'; "
              "connect-src 'self'; script-src 'self' 'sha256-YWJj'");
    for (const char* path : {"index.html", "/", "//app.js", "/cut.css"})
        EXPECT_FALSE(fetch(page_scheme, path)) << path;
}

TEST(WorkerPool, RunsTasksSideBySideUpToItsLimit) {
    constexpr int limit = 3;
    constexpr int tasks = 50;
    std::latch all_busy{limit};
    Channel<std::thread::id> done;
    // Declared after the latch and the channel, so it is destroyed before them, while its tasks
    // can still use both.
    WorkerPool pool{"test", limit};
    for (int i = 0; i < tasks; ++i) {
        pool.post([&, i] {
            // The first three tasks wait for each other, which ends only if three threads run at
            // once. With fewer the test would hang.
            if (i < limit) all_busy.arrive_and_wait();
            done.send(std::this_thread::get_id());
        });
    }
    std::set<std::thread::id> threads;
    // Waits for all 50 tasks; three distinct ids then show that the pool never went past its
    // limit.
    for (int i = 0; i < tasks; ++i) threads.insert(*done.receive());
    EXPECT_THAT(threads, SizeIs(limit));
}

}  // namespace
}  // namespace kavex::desktop
