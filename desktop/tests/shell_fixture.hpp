/*
 * Runs a real Shell against fakes for its windows, tray, notifier, services and runtime, with
 * short helpers for what the phone, the user and the page do. Nothing runs by itself: work waits
 * in the fake workers and the fake loop until a test moves them on. Most helpers therefore end in
 * settle(), while a call straight to a fake's handler does not. What the shell did is then read
 * from the fakes' fields.
 */
#pragma once

#include <algorithm>
#include <cstdlib>

#include <gmock/gmock.h>

#include "kavex_base/fd.hpp"

#include "fake_notifier.hpp"
#include "fakes.hpp"

namespace kavex::desktop {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

/// A started shell on the fake desktop, whose main window is open and has the keyboard.
struct ShellTest : testing::Test {
    ShellTest() {
        // mkdtemp writes the folder's real name over the X's, so it needs a buffer that can be
        // changed.
        std::string pattern = testing::TempDir() + "kavex-XXXXXX";
        folder = mkdtemp(pattern.data());
        setup = {.platform = "linux", .os_label = "Debian 12", .data_dir = folder, .downloads = folder};
        // True while either set of fake workers is running a task, which lets the runtime and the
        // services tell worker code from main-thread code.
        runtime.off_main_thread = [this] { return workers.working || thumbnail_workers.working; };
        services.off_main_thread = runtime.off_main_thread;
        restart();
    }

    ~ShellTest() override {
        shell.reset();
        workers.work();  // lets go of what the shell handed over, while the services are still there
        std::filesystem::remove_all(folder);
    }

    void restart(bool with_panel = true) {
        // The old shell goes first because it refers to the windows reset below, and the loop's
        // tasks go with it. Folder, runtime, tray, notifier and services keep their state, as they
        // would between two runs of the program.
        shell.reset();
        loop.tasks.clear();
        main = panel = {};
        FakeServices& s = services;
        shell.emplace(setup,
                      Backends{runtime, loop, workers, thumbnail_workers, main, with_panel ? &panel : nullptr,
                               tray, notifier, s, s, s, s, s, s, s, s, s});
    }

    // A loop task may hand new work to the workers, so both take turns until no work is left. The
    // clock does not move, and thumbnail_workers are left alone.
    void settle() {
        do {
            workers.work();
            loop.advance(0s);
        } while (!workers.tasks.empty());
    }

    /// The command's answer, or {"error": text}.
    Json invoke(const std::string& name, const Json& arguments = Json::object()) {
        std::vector<Json> answers;
        main.on.invoke(name, arguments, [&](const std::expected<Json, std::string>& answer) {
            answers.push_back(answer ? *answer : Json{{"error", answer.error()}});
        });
        settle();
        // Collecting the answers in a list catches a command that answers twice as well as one
        // that never does.
        EXPECT_EQ(answers.size(), 1U) << name;
        return answers.empty() ? Json() : answers.front();
    }

    void event(const Json& event) {
        shell->on_event(event);
        settle();
    }

    void changed(const char* what, Json data = {}) {
        event({{"ev", "changed"}, {"what", what}, {"data", std::move(data)}});
    }

    void notify(const char* kind, const char* peer = "+1555") {
        event({{"ev", "notify"},
               {"kind", kind},
               {"title", "Ann"},
               {"body", "Hi"},
               {"peer", peer},
               {"key", "555"}});
    }

    void call(const char* state, Json more = Json::object()) {
        // Name and number are set over whatever more holds, so a test that needs other values
        // calls changed() itself.
        changed("call", more.set("state", state).set("name", "Ann").set("number", "+1555"));
    }

    // The notification comes before the call's state, and both are settled one after the other.
    void ring() {
        notify("call");
        call("ringing");
    }

    void unread(int count) { changed("threads", Json::array({{{"unread", count}}})); }

    /// The user turns to another application.
    void look_away() {
        main.focus(false);
        panel.focus(false);
    }

    /// The events of this name that the main page has had.
    [[nodiscard]] std::vector<Json> heard(const char* name) const {
        // Events pile up from the last restart, or from where a test cleared them, so counts
        // include earlier steps.
        std::vector<Json> found;
        std::ranges::copy_if(main.events, std::back_inserter(found),
                             [&](const Json& e) { return e["ev"] == name; });
        return found;
    }

    // The default content is three bytes long; tests count on that size and on its Base64 form.
    std::filesystem::path write(const std::string& name, std::string_view content = "abc") const {
        EXPECT_TRUE(write_file(folder / name, bytes_of(content)));
        return folder / name;
    }

    [[nodiscard]] std::string read(const std::string& name) const {
        // A missing file reads as "(none)", which keeps it apart from an empty one.
        return read_file(folder / name).value_or("(none)");
    }

    std::filesystem::path folder;
    desktop::Setup setup;
    FakeLoop loop;
    FakeWorkers workers;
    FakeWorkers thumbnail_workers;
    FakeRuntime runtime;
    FakeWindow main;
    FakeWindow panel;
    FakeTray tray;
    toast::FakeNotifier notifier;
    FakeServices services;
    // Optional so that it can be destroyed and built again over the same fakes, and last because
    // it refers to the members above.
    std::optional<Shell> shell;
};

}  // namespace kavex::desktop
