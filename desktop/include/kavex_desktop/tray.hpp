#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/services.hpp"

namespace kavex::desktop {

enum class TrayIcon { Connected, Disconnected, Alert, Call };

/// What stands beside the icon.
struct MenuTitle {
    std::string text;
    bool is_count = false;  ///< Of unread texts and missed calls; otherwise it is a call's time.

    bool operator==(const MenuTitle&) const = default;
};

/// One line of the menu.
struct Entry {
    enum class Type { Label, Separator, Item };

    Type type = Type::Separator;
    std::string text;
    std::string id;
    std::optional<bool> ticked;  ///< Present for an item with a check mark.

    bool operator==(const Entry&) const = default;
};

/// Our icon in the desktop's bar. All texts are plain, and may come from a stranger.
class Tray {
public:
    struct Handlers {
        /// A left click, with its place in pixels if the bar tells it.
        std::function<void(std::optional<Point>)> click = unhandled;
        std::function<void(const std::string& id)> menu = unhandled;
        std::function<void()> hosted_changed = unhandled;
        /// Asks whether files that are dragged onto the icon may be dropped.
        std::function<bool(const Paths&)> drag = [](const Paths&) { return false; };
        /// Answers whether any of the files was taken.
        std::function<bool(const Paths&)> drop = [](const Paths&) { return false; };
    };

    virtual ~Tray() = default;

    /// Whether the desktop has a bar that shows the icon.
    [[nodiscard]] virtual bool hosted() const = 0;

    virtual void set_menu(const std::vector<Entry>& entries) = 0;
    virtual void set_icon(TrayIcon icon) = 0;
    virtual void set_title(const std::optional<MenuTitle>& title) = 0;
    virtual void set_tooltip(const std::string& text) = 0;
    virtual void open_menu_on_click() = 0;

    Handlers on;
};

}  // namespace kavex::desktop
