/*
 * Lets one instance run per application id. `start` registers with GApplication, then either
 * passes the launch on to the running instance and returns null, or builds a `GtkLoop`. That
 * object turns GApplication and Unix signals into handler calls and runs posted tasks on the main
 * context. Fill `on` between `start` and `run`, since files from the command line arrive as the
 * first posted task.
 */
#include "kavex_gtk/application.hpp"

#include <csignal>
#include <memory>
#include <utility>
#include <vector>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "kavex_desktop/product.hpp"
#include "kavex_glib/signal.hpp"
#include "kavex_gtk/picture.hpp"
#include "kavex_gtk/x11.hpp"

#include "colour_scheme.hpp"

namespace kavex::platform {
namespace {

using desktop::Task;
using Files = std::vector<glib::Object<GFile>>;

Files files_of(std::span<char* const> arguments) {
    Files files;
    for (const char* argument : arguments) files.emplace_back(g_file_new_for_commandline_arg(argument));
    return files;
}

/// Emits "open", in the instance that runs.
void open(GApplication* application, const Files& files) {
    // Borrowed pointers; `files` keeps the objects alive during the call.
    std::vector<GFile*> list;
    for (const auto& file : files) list.push_back(file.get());
    g_application_open(application, list.data(), static_cast<int>(list.size()), "");
}

void set_window_icons(std::span<const desktop::Asset> icons) {
    GList* pictures = nullptr;
    for (const desktop::Asset& icon : icons)
        pictures = g_list_append(pictures, decode_picture(icon).release());
    gtk_window_set_default_icon_list(pictures);
    // GTK has taken references of its own, so the list and ours can go.
    g_list_free_full(pictures, g_object_unref);
}

class GtkLoop final : public Application {
public:
    GtkLoop(glib::Object<GApplication> application, Files files) : application_(std::move(application)) {
        glib::connect(application_.get(), "activate", [this] { on.activate(); });
        glib::connect(application_.get(), "open", [this](GFile** files, int count, char* /*hint*/) {
            desktop::Paths paths;
            for (GFile* file : std::span(files, count)) {
                // A file without a local path, such as one on a web server, is skipped, so
                // `on.open` may get fewer paths than were sent, or none.
                if (const char* path = g_file_peek_path(file)) paths.emplace_back(path);
            }
            on.open(paths);
        });
        // These stay for good: a second signal must not cut the last save short.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, on_signal, this);
        x11::on_display_lost([this] { on.display_lost(); });
        // As though a launcher had handed them over, once there are handlers to take them.
        if (!files.empty()) {
            post([this, files = std::make_shared<Files>(std::move(files))] {
                open(application_.get(), *files);
            });
        }
    }

    // Replaces the handler that holds `this`, which would otherwise dangle.
    ~GtkLoop() override { x11::on_display_lost(desktop::unhandled); }

    [[nodiscard]] bool can_place_windows() const override { return x11::in_use(); }

    // Each iteration sleeps until a source is ready. `ended_` is checked between iterations, so
    // `quit` lets the current one finish, and a `quit` before `run` makes it return at once.
    void run() override {
        while (!ended_) g_main_context_iteration(nullptr, TRUE);
    }

    void quit() override { ended_ = true; }

    void post(Task task) override { attach(g_idle_source_new(), std::move(task)); }

    void post_after(Duration wait, Task task) override {
        attach(g_timeout_source_new(static_cast<guint>(wait.count())), std::move(task));
    }

    [[nodiscard]] Timestamp wall_clock() const override { return now_ms(); }

    [[nodiscard]] Duration steady_clock() const override {
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }

private:
    // Runs from the main loop and not inside the signal handler, so ordinary code is allowed here.
    static gboolean on_signal(void* self) {
        static_cast<GtkLoop*>(self)->quit();
        return G_SOURCE_CONTINUE;
    }

    void attach(GSource* source, Task task) {
        // One iteration may dispatch several sources, so a task can still come up after `quit`; it
        // is then dropped.
        auto unless_ended = [this, task = std::move(task)]() mutable {
            if (!ended_) task();
        };
        // An idle source would by default wait behind events and redrawing. This puts posted tasks
        // level with timed ones.
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        g_source_set_callback(
            source,
            [](void* data) -> gboolean {
                (*static_cast<Task*>(data))();
                // Removing the source also frees the task, through the destroy function given
                // below.
                return G_SOURCE_REMOVE;
            },
            new Task{std::move(unless_ended)}, [](void* data) { delete static_cast<Task*>(data); });
        g_source_attach(source, nullptr);
        // The context now holds its own reference.
        g_source_unref(source);
    }

    glib::Object<GApplication> application_;
    ColourScheme colour_scheme_;
    bool ended_ = false;  ///< Main thread only.
};

}  // namespace

std::expected<std::unique_ptr<Application>, std::string> Application::start(
    const std::string& app_id, std::span<const desktop::Asset> window_icons, std::span<char* const> files) {
    g_set_prgname(app_id.c_str());  // by which a dock matches our windows with the desktop entry
    g_set_application_name(desktop::product_name);
    gdk_set_allowed_backends("x11,wayland");
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected{"there is no display"};

    glib::Object<GApplication> application{g_application_new(app_id.c_str(), G_APPLICATION_HANDLES_OPEN)};
    glib::Error error;
    // Registering settles which process is the primary one, so `g_application_get_is_remote` can
    // be asked only afterwards.
    if (!g_application_register(application.get(), nullptr, error.out()))
        return std::unexpected{error.message()};
    Files opened = files_of(files);
    if (g_application_get_is_remote(application.get())) {
        opened.empty() ? g_application_activate(application.get()) : open(application.get(), opened);
        // No main loop will run in this process, so the request must be written out before it
        // exits.
        g_dbus_connection_flush_sync(g_application_get_dbus_connection(application.get()), nullptr, nullptr);
        // No window will appear here to end the desktop's launch feedback.
        gdk_notify_startup_complete();
        gdk_display_flush(gdk_display_get_default());
        return nullptr;
    }
    set_window_icons(window_icons);
    return std::make_unique<GtkLoop>(std::move(application), std::move(opened));
}

}  // namespace kavex::platform
