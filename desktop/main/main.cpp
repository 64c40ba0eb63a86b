// The desktop program: the runtime, the shell and the Linux back ends, put together.

#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "kavex_base/log.hpp"
#include "kavex_desktop/product.hpp"
#include "kavex_desktop/shell.hpp"
#include "kavex_desktop/worker_pool.hpp"
#include "kavex_gtk/application.hpp"
#include "kavex_gtk/services.hpp"
#include "kavex_notifications/notifications.hpp"
#include "kavex_services/services.hpp"
#include "kavex_session/computer.hpp"
#include "kavex_session/session.hpp"
#include "kavex_tray/tray.hpp"

#include "adapters.hpp"
#include "embedded.hpp"
#include "settings.hpp"

namespace kavex::desktop {
namespace {

constexpr std::size_t worker_threads = 6;
constexpr std::size_t thumbnail_threads = 4;

Setup setup_for(const Settings& settings) {
    return {.platform = platform::platform_word,
            .os_label = platform::os_label(),
            .data_dir = platform::data_folder(),
            .downloads = platform::downloads_folder(),
            .resources = platform::resources_folder(),
            .site = settings.site,
            .assets = embedded::pages};
}

app::AppInfo app_info_for(const Setup& setup, app::Services services) {
    return {.app = fmt::format("{} ({})", product_version, setup.platform),
            .name = platform::computer_name(),
            .model = platform::device_model,
            .os = setup.os_label,
            .save_dir = setup.downloads.value_or(setup.data_dir) / product_name,
            .relay_hosts = app::RelayHosts::built_in(),
            .services = std::move(services)};
}

/// Runs until the user or a signal ends the main loop.
void run(platform::Application& application) {
    const std::string app_id{app::app_id};
    const Settings settings = program_settings();
    const Setup setup = setup_for(settings);
    const app::Services services = platform::system_services();

    // Those who call the shell are made before it, but they call it only from the running main loop.
    Shell* running = nullptr;

    // First, so that it opens the saved state while the web view starts.
    AppRuntime runtime{app::Runtime::start(
        app_info_for(setup, services), setup.data_dir,
        [&](const Json& event) { application.post([&running, event] { running->on_event(event); }); })};
    const auto windows = platform::open_web_windows({
        .storage = setup.data_dir / "webview",
        .platform = settings.page_platform,
        .with_panel = application.can_place_windows(),
        .serve = [&](auto scheme, auto path,
                     Respond respond) { running->serve(scheme, path, std::move(respond)); },
        .automate = settings.automate,
    });
    const auto tray = platform::make_tray(app_id, embedded::tray_pictures);
    const auto notifier = platform::make_notifier(app_id, application);
    const auto screens = platform::make_screens();
    const auto screen_lock = platform::make_screen_lock();
    const auto dock = platform::make_dock(app_id);
    const auto opener = platform::make_opener();
    const auto file_picker = platform::make_file_picker();
    const auto login_item = platform::make_login_item(app_id, platform::program_path());
    const auto child_processes = platform::make_child_processes();
    SpeakerRing ring_player{services.sound};
    SoundServerMicrophone microphone{services.sound};
    // After all that their tasks use, so that they are joined before any of it goes.
    WorkerPool workers{"kavex-pool", worker_threads};
    // A thumbnail can do without: one that no thread can fetch is answered "not found".
    WorkerPool thumbnail_workers{"kavex-thumb", thumbnail_threads, WorkerPool::Shortage::Drop};

    Shell shell{setup,
                {runtime, application, workers, thumbnail_workers, *windows.main, windows.panel.get(), *tray,
                 *notifier, *screens, *screen_lock, *dock, *opener, *file_picker, *login_item, ring_player,
                 microphone, *child_processes}};
    running = &shell;

    application.on = {
        .activate = [&] { shell.show_main(); },
        .open = [&](const Paths& paths) { shell.open(paths); },
        .display_lost = [&] { runtime.stop(); },
    };
    application.run();
    runtime.stop();  // saves, and releases the workers that wait for it
    application.on = {};
}

}  // namespace
}  // namespace kavex::desktop

int main(int argc, char** argv) {
    using namespace kavex;
    start_logging();
    const auto application = platform::Application::start(std::string{app::app_id}, embedded::window_icons,
                                                          std::span(argv, argc).subspan(1));
    if (!application) {
        fmt::print(stderr, "Kavex could not start its window: {}\n", application.error());
        return EXIT_FAILURE;
    }
    if (*application) desktop::run(**application);
    return EXIT_SUCCESS;
}
