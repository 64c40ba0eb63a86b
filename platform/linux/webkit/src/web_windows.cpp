/*
 * Opens the main window and, if wanted, the panel, each a PageWindow around a web view.
 * Constructing a PageWindow installs the bridge and begins the load, so whatever must hold for the
 * page, such as automation or the background, is set on the view before that. Commands from the
 * page then reach the window's `on` callbacks, and emit sends events back.
 */
#include "kavex_webkit/web_windows.hpp"

#include <utility>

#include "kavex_gtk/window.hpp"

#include "bridge.hpp"
#include "context.hpp"
#include "view.hpp"

namespace kavex::platform {
namespace {

/// Shown until the page has painted.
constexpr GdkRGBA panel_background{15 / 255.0, 17 / 255.0, 26 / 255.0, 1};

class PageWindow final : public Window {
public:
    PageWindow(WebKitWebView* view, desktop::WindowLayout layout, Style style, const Json& facts)
        : Window(GTK_WIDGET(view), layout, style), view_(view) {
        // The bridge comes before the load, or the page's first scripts would find no
        // window.kavex. Its callbacks hold `this` and look up on.invoke at the time of the call.
        webkit::install_bridge(
            view_, facts,
            {.invoke = [this](const std::string& command, const Json& arguments,
                              desktop::Reply reply) { on.invoke(command, arguments, std::move(reply)); },
             .start_dragging = [this] { start_dragging(); }});
        webkit::load_page(view_, layout.page);
    }

    void emit(const std::string& event, const std::string& payload) override {
        webkit::emit_event(view_, event, payload);
    }

private:
    // Not owned through this pointer: the widget itself was handed to Window.
    WebKitWebView* view_;
};

}  // namespace

WebWindows open_web_windows(const WebOptions& options) {
    // This reference ends with the function; the views keep the context alive from then on.
    const auto context = webkit::make_context(options);
    // The pages read these as kavex.platform and kavex.softwareRendering.
    const Json facts{{"platform", options.platform}, {"softwareRendering", webkit::renders_in_software()}};

    WebWindows windows;
    WebKitWebView* const main = webkit::make_view(context.get(), options.automate != nullptr);
    if (options.automate) options.automate(main);
    windows.main = std::make_unique<PageWindow>(main, desktop::main_layout, Window::Style::Main, facts);
    if (options.with_panel) {
        // It is made from the main view, which must therefore exist first.
        WebKitWebView* const panel = webkit::make_view_beside(main);
        webkit_web_view_set_background_color(panel, &panel_background);
        windows.panel =
            std::make_unique<PageWindow>(panel, desktop::panel_layout, Window::Style::Panel, facts);
    }
    return windows;
}

}  // namespace kavex::platform
