/*
 * Sends dropped or picked files to the runtime, or tries to pair with the first dropped one while
 * no phone is paired. A drop is handled on a worker, because it asks the runtime and reads the
 * disk, and comes back as a Show value that tells the main thread which window to open. Picked
 * files take a shorter way that does not look at the link.
 */
#include "drops.hpp"

#include <algorithm>
#include <utility>

#include "file_commands.hpp"
#include "logger.hpp"

namespace kavex::desktop {
namespace {

/// Where the user can see what came of a drop.
enum class Show { Nothing, MainWindow, Panel };

bool post(RuntimeHandle& runtime, std::optional<Json> command) {
    if (command) runtime.command(std::move(*command));
    // Moving the value out leaves the optional engaged, so this still tells whether there was a
    // command.
    return command.has_value();
}

/// Waits for the runtime and for the disk.
Show take_drop(RuntimeHandle& runtime, const Paths& paths, Drops::Target target) {
    const Json link = runtime.view("link", "");
    const auto paired = link["paired"].as_bool();
    if (!paired) {
        logger.warn("drop: link state unavailable, ignoring drop");
        return Show::Nothing;
    }

    const bool on_main = target == Drops::Target::MainWindow;
    if (!*paired) {
        const bool pairing = !paths.empty() && post(runtime, pair_image_command(paths.front()));
        return pairing && !on_main ? Show::MainWindow : Show::Nothing;
    }
    // A drop on the main window is sent whatever the phase; one on the panel or icon only when it
    // is "secure".
    if (link["phase"] != "secure" && !on_main) {
        logger.info("drop: paired but disconnected, skipping file send");
    } else if (!post(runtime, send_files_command(paths))) {
        return Show::Nothing;
    }
    // An icon drop opens the panel even when sending was skipped for lack of a connection.
    return target == Drops::Target::Icon ? Show::Panel : Show::Nothing;
}

}  // namespace

void Drops::dropped(Paths paths, Target target) {
    if (target == Target::Panel) logger.info("panel: dropped {} item(s)", paths.size());
    if (target == Target::Icon) logger.info("panel: dropped {} item(s) on icon", paths.size());
    background_.run(
        [&runtime = runtime_, paths = std::move(paths), target] { return take_drop(runtime, paths, target); },
        [this](Show show) {
            if (show == Show::MainWindow) navigation_.show_main();
            if (show == Show::Panel) panel_.show_interactive();
        });
}

bool Drops::icon_accepts(const Paths& paths) {
    constexpr std::size_t max_examined = 64;
    // With 65 paths the disk is not touched; with 64 they are tested until a file is found.
    return paths.size() > max_examined || std::ranges::any_of(paths, is_file);
}

bool Drops::dropped_on_icon(Paths paths) {
    std::erase_if(paths, std::not_fn(is_file));
    if (paths.empty()) return false;
    dropped(std::move(paths), Target::Icon);
    return true;
}

void Drops::pick_and_send(std::function<void()> closed) {
    picker_.pick([this, closed = std::move(closed)](Paths paths) {
        background_.run([&runtime = runtime_,
                         paths = std::move(paths)] { return post(runtime, send_files_command(paths)); },
                        [closed](bool) { closed(); });
    });
}

}  // namespace kavex::desktop
