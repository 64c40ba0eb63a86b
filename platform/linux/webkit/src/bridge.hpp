#pragma once

#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "kavex_base/json.hpp"
#include "kavex_desktop/web_window.hpp"

/// `window.kavex`, a page's one way out of its sandbox. Values cross as JSON texts in both directions,
/// and never become part of a script.
namespace kavex::platform::webkit {

struct BridgeHandlers {
    std::function<void(const std::string& command, const Json& arguments, desktop::Reply)> invoke;
    std::function<void()> start_dragging;
};

/// Call it before the page loads. The members of `facts` become constants of the object.
void install_bridge(WebKitWebView* view, const Json& facts, BridgeHandlers handlers);

void emit_event(WebKitWebView* view, const std::string& event, const std::string& payload);

}  // namespace kavex::platform::webkit
