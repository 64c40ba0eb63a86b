/*
 * Implements the shell's back ends with public fields: a test sets some to choose what the shell
 * is told, and reads others to see what it did. Reports to the shell go through the `on` handlers,
 * called by the test or by helpers such as FakeTray::host. Posted tasks wait for FakeLoop::advance
 * or FakeWorkers::work, while FakeServices answers run and pick before they return. FakeRuntime
 * and FakeServices each need their off_main_thread function set before a call that checks it.
 */
#pragma once

#include <deque>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "kavex_desktop/shell.hpp"

/// A desktop that exists only in memory. Its time and its background work move when a test says so.
namespace kavex::desktop {

struct FakeLoop final : MainLoop {
    // Both clocks read this, so they never drift apart.
    Duration time = 1000s;
    // Sorted by due time; tasks due at the same time keep the order in which they were posted.
    std::multimap<Duration, Task> tasks;
    bool ended = false;

    // Even a task without a wait runs only in advance(), for which 0 seconds are enough.
    void post(Task task) override { post_after(0s, std::move(task)); }
    void post_after(Duration wait, Task task) override { tasks.emplace(time + wait, std::move(task)); }
    void quit() override { ended = true; }
    [[nodiscard]] Timestamp wall_clock() const override { return time.count(); }
    [[nodiscard]] Duration steady_clock() const override { return time; }

    // Looks for the earliest task anew each round, so a task posted by another still runs if it is
    // due in time. From 1000 s, advance(60s) runs a task due at 1030 s; if that posts one for 20 s
    // later, it runs at 1050 s, and the time ends at 1060 s.
    void advance(Duration wait) {
        const Duration end = time + wait;
        while (!tasks.empty() && tasks.begin()->first <= end) {
            // Taken out before it runs, so a nested advance() cannot run it a second time.
            auto task = tasks.extract(tasks.begin());
            // The task sees the time at which it was due, and its own waits count from there.
            time = task.key();
            task.mapped()();
        }
        time = end;
    }
};

struct FakeWorkers final : Executor {
    std::deque<Task> tasks;
    // True only while work() runs tasks, which lets a check tell a worker's calls from the main
    // thread's although the tests use one thread for both.
    bool working = false;

    void post(Task task) override { tasks.push_back(std::move(task)); }

    void work() {
        working = true;
        // The queue is emptied first: a task may post another, which would upset a loop over the
        // same deque. The new one waits for the next work().
        for (Task& task : std::exchange(tasks, {})) task();
        working = false;
    }
};

struct FakeRuntime final : RuntimeHandle {
    std::function<bool()> off_main_thread;
    Json views = Json::object();
    std::vector<Json> commands;
    std::map<std::string, std::string> pictures;

    void command(Json command) override { commands.push_back(std::move(command)); }

    // Unlike thumb(), this may be called on the main thread. Both look in `pictures`.
    std::optional<Bytes> photo(const std::string& hash) override {
        if (!pictures.contains(hash)) return std::nullopt;
        return to_bytes(bytes_of(pictures[hash]));
    }

    // The key is the two texts joined without a separator.
    Json view(const std::string& what, const std::string& arg) override { return slowly(views[what + arg]); }
    std::vector<std::string> log_lines() override { return slowly(std::vector<std::string>{"link: up"}); }
    std::optional<Bytes> thumb(const std::string& id) override { return slowly(photo(id)); }

    // Nothing is delayed: it only records a test failure if the caller is on the main thread, and
    // still returns the answer.
    template <typename T>
    T slowly(T answer) {
        EXPECT_TRUE(off_main_thread()) << "the main thread waits for the runtime";
        return answer;
    }
};

struct FakeWindow final : WebWindow {
    bool is_visible = false;
    bool is_minimized = false;
    bool has_keyboard = false;
    bool on_top = false;
    bool in_dock = true;
    Rect frame;
    std::vector<Json> events;

    [[nodiscard]] bool visible() const override { return is_visible; }
    [[nodiscard]] bool minimized() const override { return is_minimized; }
    [[nodiscard]] bool focused() const override { return has_keyboard; }

    void show(Keyboard keyboard) override {
        is_visible = true;
        is_minimized = false;
        // Otherwise the keyboard stays where it was.
        if (keyboard == Keyboard::Take) focus(true);
    }

    void hide() override {
        // Set before focus() reports, so that a handler already finds the window hidden.
        is_visible = false;
        focus(false);
    }

    void minimize() override {
        // A minimized window still counts as visible().
        is_minimized = true;
        focus(false);
    }

    void set_frame(Rect to) override { frame = to; }
    void set_always_on_top(bool to) override { on_top = to; }
    void set_in_dock(bool to) override { in_dock = to; }
    void emit(const std::string&, const std::string& payload) override {
        // The payload has to be valid JSON, as the result is used unchecked. The event's name is
        // not kept.
        events.push_back(*Json::parse(payload));
    }

    void focus(bool to) {
        // Reports real changes only, and has_keyboard holds the new value by then.
        if (std::exchange(has_keyboard, to) != to) on.focus(to);
    }
};

struct FakeTray final : Tray {
    bool is_hosted = true;
    bool menu_on_click = false;
    std::vector<Entry> menu;
    // Counts the calls, so a menu set again with the same content can be noticed.
    int menus_set = 0;
    std::optional<TrayIcon> icon;
    std::string title;
    std::string tooltip;

    [[nodiscard]] bool hosted() const override { return is_hosted; }
    void set_icon(TrayIcon to) override { icon = to; }
    void set_title(const std::optional<MenuTitle>& to) override { title = to ? to->text : ""; }
    void set_tooltip(const std::string& to) override { tooltip = to; }
    void open_menu_on_click() override { menu_on_click = true; }

    void set_menu(const std::vector<Entry>& to) override {
        menu = to;
        ++menus_set;
    }

    void host(bool to) {
        is_hosted = to;
        // Reported even if the value is the same as before.
        on.hosted_changed();
    }

    /// The whole menu on one line: labels in <>, check marks in [], separators as "-".
    [[nodiscard]] std::string menu_text() const {
        std::string text;
        for (const Entry& entry : menu) {
            if (!text.empty()) text += " | ";
            // An item that cannot be ticked gets no box, which sets it apart from one that is off.
            if (entry.ticked) text += *entry.ticked ? "[x] " : "[ ] ";
            if (entry.type == Entry::Type::Separator) text += "-";
            text += entry.type == Entry::Type::Label ? "<" + entry.text + ">" : entry.text;
        }
        return text;
    }
};

struct FakeServices final : Screens,
                            ScreenLock,
                            Dock,
                            Opener,
                            FilePicker,
                            LoginItem,
                            RingPlayer,
                            Microphone,
                            ChildProcesses {
    double screen_scale = 1;
    bool is_locked = false;
    std::vector<std::int64_t> badges;
    std::vector<std::string> opened;  ///< "open X" or "reveal X".
    Paths choice;
    LoginItem::Status login = LoginItem::Status::Disabled;
    bool has_speaker = true;
    int ringing = 0;  ///< Tones that sound now.
    std::function<bool()> off_main_thread;
    Microphone::Status microphone{.allowed = true, .present = true};
    std::vector<std::vector<std::string>> programs;
    std::optional<std::string> program_output;

    [[nodiscard]] std::vector<Rect> work_areas() const override { return {{0, 30, 1440, 870}}; }
    [[nodiscard]] double scale() const override { return screen_scale; }
    [[nodiscard]] bool reduce_transparency() const override { return false; }
    [[nodiscard]] bool locked() const override { return is_locked; }
    void set_badge(std::int64_t count) override { badges.push_back(count); }
    void open(const std::string& target) override { opened.push_back("open " + target); }
    void reveal(const std::filesystem::path& file) override { opened.push_back("reveal " + file.native()); }
    void pick(std::function<void(Paths)> picked) override { picked(choice); }
    [[nodiscard]] LoginItem::Status status() const override { return login; }
    Microphone::Status probe() override { return microphone; }

    std::unique_ptr<RingPlayer::Sound> play(std::vector<std::int16_t>, int) override {
        EXPECT_TRUE(off_main_thread()) << "the main thread waits for the speaker";
        // The sound lasts as long as the returned object; with no speaker there is none.
        return has_speaker ? std::make_unique<Tone>(*this) : nullptr;
    }
    void set_enabled(bool on) override {
        using enum LoginItem::Status;
        // Unsupported stays so, whatever is asked.
        if (login != Unsupported) login = on ? Enabled : Disabled;
    }

    // Calls `done` before it returns, and ignores the limit on the output's size.
    void run(const std::vector<std::string>& command, std::size_t, Output done) override {
        programs.push_back(command);
        done(program_output);
    }

    struct Tone final : RingPlayer::Sound {
        explicit Tone(FakeServices& services) : services(services) { ++services.ringing; }

        ~Tone() override {
            // Stopping a tone is held to the same rule as starting one, so the last owner must let
            // go of it off the main thread.
            EXPECT_TRUE(services.off_main_thread()) << "the main thread waits for the speaker";
            --services.ringing;
        }

        FakeServices& services;
    };
};

}  // namespace kavex::desktop
