#pragma once

#include <expected>
#include <functional>
#include <string>

#include "kavex_base/json.hpp"
#include "kavex_desktop/main_loop.hpp"
#include "kavex_desktop/services.hpp"

namespace kavex::desktop {

/// A window's page, and its size at first, in points.
struct WindowLayout {
    const char* page;
    int width;
    int height;
};

inline constexpr WindowLayout main_layout{"/index.html", 420, 780};
inline constexpr WindowLayout panel_layout{"/panel.html", 340, 420};

/// Settles the promise of one invoke call, with a value or with the text of an error. Called once.
using Reply = std::function<void(std::expected<Json, std::string>)>;

/// A window that is filled by one of our pages. It starts hidden.
class WebWindow {
public:
    struct Handlers {
        std::function<void(const std::string& command, const Json& arguments, Reply)> invoke = unhandled;
        /// Only a request: the window never closes by itself.
        std::function<void()> close = unhandled;
        std::function<void()> quit_key = unhandled;
        std::function<void(bool focused)> focus = unhandled;
        /// Dragged files have entered or left.
        std::function<void(bool over)> drag = unhandled;
        std::function<void(Paths)> drop = unhandled;
    };

    enum class Keyboard { Take, Leave };

    virtual ~WebWindow() = default;

    /// A minimised window is visible too.
    [[nodiscard]] virtual bool visible() const = 0;
    [[nodiscard]] virtual bool minimized() const = 0;
    [[nodiscard]] virtual bool focused() const = 0;

    /// Brings the window to the front, also from being minimised.
    virtual void show(Keyboard keyboard) = 0;
    virtual void hide() = 0;
    virtual void minimize() = 0;
    virtual void set_frame(Rect frame) = 0;
    virtual void set_always_on_top(bool on) = 0;
    virtual void set_in_dock(bool on) = 0;

    /// Hands a JSON text to the page's listeners of `event`. It is lost if the page has none yet.
    virtual void emit(const std::string& event, const std::string& payload) = 0;

    Handlers on;
};

}  // namespace kavex::desktop
