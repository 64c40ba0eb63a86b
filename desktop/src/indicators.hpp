#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/services.hpp"
#include "kavex_desktop/tray.hpp"

#include "state.hpp"

namespace kavex::desktop {

/// Keeps the tray and the dock's badge in step with the state. Only what has changed is sent: a menu
/// that is replaced while it is open closes under the user's hand.
class Indicators {
public:
    Indicators(const State& state, Tray& tray, Dock& dock, const MainLoop& loop)
        : state_(state), tray_(tray), dock_(dock), loop_(loop) {}

    void refresh();
    /// Cheap enough for every tick of a call's clock.
    void refresh_title();

private:
    void refresh_badge();

    const State& state_;
    Tray& tray_;
    Dock& dock_;
    const MainLoop& loop_;

    // As last sent.
    std::vector<Entry> menu_;
    std::string tooltip_;
    std::optional<TrayIcon> icon_;
    std::optional<MenuTitle> title_;
    std::optional<std::int64_t> badge_;
};

}  // namespace kavex::desktop
