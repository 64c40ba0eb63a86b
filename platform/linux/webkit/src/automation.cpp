#include <webkit2/webkit2.h>

#include "kavex_glib/signal.hpp"
#include "kavex_webkit/web_windows.hpp"

namespace kavex::platform {

void allow_automation(WebKitWebView* main) {
    WebKitWebContext* const context = webkit_web_view_get_context(main);
    webkit_web_context_set_automation_allowed(context, TRUE);
    glib::connect(context, "automation-started", [main](WebKitAutomationSession* session) {
        // A session begins by asking for a new window.
        glib::connect(session, "create-web-view", [main] { return main; });
    });
}

}  // namespace kavex::platform
