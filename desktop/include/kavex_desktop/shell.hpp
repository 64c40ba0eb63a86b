#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kavex_base/json.hpp"
#include "kavex_desktop/asset.hpp"
#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/runtime_handle.hpp"
#include "kavex_desktop/services.hpp"
#include "kavex_desktop/tray.hpp"
#include "kavex_desktop/web_content.hpp"
#include "kavex_desktop/web_window.hpp"
#include "kavex_toast/notifier.hpp"

namespace kavex::desktop {

/// The maker's web site. Without an `update_host` there is no update check.
struct Site {
    std::string update_host;
    std::string download_host;
    Duration first_check = 60s;
};

/// The facts of this installation.
struct Setup {
    std::string platform;  ///< One word, such as "linux".
    std::string os_label;
    std::filesystem::path data_dir;
    std::optional<std::filesystem::path> downloads;
    std::optional<std::filesystem::path> resources;
    Site site;
    std::span<const Asset> assets;  ///< The pages' files, each one brotli stream.
};

/// Everything outside the shell. All of it outlives the shell.
struct Backends {
    RuntimeHandle& runtime;
    MainLoop& loop;
    Executor& workers;
    /// Apart from `workers`, so that a page of slow thumbnails holds up nothing else.
    Executor& thumbnail_workers;
    WebWindow& main_window;
    /// Null where a window can't be placed; the icon then shows its menu instead.
    WebWindow* panel_window;
    Tray& tray;
    toast::Notifier& notifier;
    Screens& screens;
    ScreenLock& screen_lock;
    Dock& dock;
    Opener& opener;
    FilePicker& file_picker;
    LoginItem& login_item;
    RingPlayer& ring_player;
    Microphone& microphone;
    ChildProcesses& child_processes;
};

/// Decides what the desktop shows, from the runtime's events and the user's actions. Main thread only.
/// Making it starts it; end the main loop before destroying it.
class Shell {
public:
    Shell(Setup setup, const Backends& backends);
    ~Shell();

    /// Acts on an event of the runtime, then passes it on to the pages.
    void on_event(const Json& event);

    /// The user has launched the program again.
    void show_main();
    /// The user has launched the program with files, or handed them to it from a launcher. They are
    /// taken as though dropped on the main window, which comes forward as at any launch.
    void open(Paths paths);

    /// Answers a page's request for `path` under one of our three schemes.
    void serve(std::string_view scheme, std::string_view path, Respond respond);

private:
    class Wiring;

    std::unique_ptr<Wiring> wiring_;
};

}  // namespace kavex::desktop
