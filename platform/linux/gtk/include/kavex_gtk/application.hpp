#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "kavex_desktop/asset.hpp"
#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/services.hpp"

namespace kavex::platform {

/// This process as the desktop's one Kavex: its display, its name on the bus and its main loop.
/// SIGTERM, SIGINT and SIGHUP end the loop like `quit`.
class Application : public desktop::MainLoop {
public:
    struct Handlers {
        /// The program was launched again.
        std::function<void()> activate = desktop::unhandled;
        /// Files were handed to the program: dropped on its launcher, or named on its command line.
        std::function<void(const desktop::Paths&)> open = desktop::unhandled;
        /// The display has gone, and the process ends as soon as this returns. Touch no window.
        std::function<void()> display_lost = desktop::unhandled;
    };

    /// Null when Kavex runs already; that one has then been asked to come forward, or to open `files`.
    /// Otherwise `files` reach `on.open` once `run` has begun. Each is a path or a URI, a relative path
    /// being taken from the working folder.
    [[nodiscard]] static std::expected<std::unique_ptr<Application>, std::string> start(
        const std::string& app_id, std::span<const desktop::Asset> window_icons,
        std::span<char* const> files);

    /// False under Wayland, where a window has no say in its position.
    [[nodiscard]] virtual bool can_place_windows() const = 0;

    /// Runs the main loop until `quit`.
    virtual void run() = 0;

    Handlers on;
};

}  // namespace kavex::platform
