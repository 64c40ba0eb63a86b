/*
 * Makes the web views and ties each one to a single page. make_view builds the first from a
 * context, and make_view_beside builds another that shares its web process and settings. load_page
 * sets up the navigation policy and the reload after a crash before it starts the load, so both
 * are in force from the first request on.
 */
#include "view.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "kavex_base/environment.hpp"
#include "kavex_base/log.hpp"
#include "kavex_desktop/web_content.hpp"
#include "kavex_glib/owned.hpp"
#include "kavex_glib/signal.hpp"

namespace kavex::platform::webkit {
namespace {

constexpr Logger logger{"kavex_desktop::window"};

/// A page that keeps crashing is given up, or it would keep the computer busy for good.
constexpr int max_reloads = 5;

bool leads_to(WebKitPolicyDecision* decision, const std::string& address) {
    WebKitNavigationAction* const action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // The whole address must match, so even the same page with another query is refused.
    return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)) == address;
}

void confine(WebKitWebView* view, const std::string& address) {
    glib::connect(
        view, "decide-policy",
        [address](WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
            // leads_to casts to a navigation decision, so the type has to be tested first.
            // Responses pass; a request for a new window matches neither case and is ignored.
            const bool allowed =
                type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE ||
                (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && leads_to(decision, address));
            allowed ? webkit_policy_decision_use(decision) : webkit_policy_decision_ignore(decision);
            // Says that the decision has been made here, so WebKit does not apply its default.
            return TRUE;
        });
    // Copy and paste are wanted; Back, Reload and Save Image are a browser's.
    glib::connect(view, "context-menu",
                  [](WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit) -> gboolean {
                      // Returning TRUE suppresses the menu. It thus appears over an editable field
                      // or a selection, and nowhere else.
                      return !webkit_hit_test_result_context_is_editable(hit) &&
                             !webkit_hit_test_result_context_is_selection(hit);
                  });
}

}  // namespace

bool renders_in_software() {
    namespace fs = std::filesystem;
    // With an error code a missing /dev/dri gives an empty listing instead of an exception. None
    // of no devices is a GPU, so the answer is then software.
    std::error_code no_devices;
    const auto is_gpu = [](const fs::path& device) {
        return device.filename().native().starts_with("renderD");
    };
    // Unset counts as "0" and leaves the choice to the devices, while "1" means software whatever
    // is there. With card0 and renderD128 the pages use the GPU; with card0 alone they do not.
    return environment("LIBGL_ALWAYS_SOFTWARE").value_or("0") != "0" ||
           std::ranges::none_of(fs::directory_iterator{"/dev/dri", no_devices}, is_gpu);
}

WebKitWebView* make_view(WebKitWebContext* context, bool automated) {
    const glib::Object<WebKitSettings> settings{webkit_settings_new()};
    // Painting directly is far cheaper than imitating a GPU.
    if (renders_in_software()) {
        webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    const glib::Object<WebKitUserContentManager> content{webkit_user_content_manager_new()};
    // The content manager can only be given at construction. The view takes its own references, so
    // the local owners may end here. The flag is converted because a variadic call does not check
    // its type.
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                        settings.get(), "user-content-manager", content.get(),
                                        "is-controlled-by-automation", gboolean{automated}, nullptr));
}

WebKitWebView* make_view_beside(WebKitWebView* first) {
    // One of its own, so that a message tells which window it is from.
    const glib::Object<WebKitUserContentManager> content{webkit_user_content_manager_new()};
    // The context comes from the related view and is not named again. The settings are the same
    // object, not a copy, so a change made for one view reaches both.
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first, "settings",
                                        webkit_web_view_get_settings(first), "user-content-manager",
                                        content.get(), nullptr));
}

void load_page(WebKitWebView* view, const char* page) {
    // The page has to begin with a slash: "/index.html" gives an address that ends in
    // "://localhost/index.html".
    const std::string address = fmt::format("{}://localhost{}", desktop::page_scheme, page);
    confine(view, address);
    glib::connect(view, "web-process-terminated",
                  [view, address, reloads = 0](WebKitWebProcessTerminationReason) mutable {
                      logger.warn("window: the web process of {} has ended", address);
                      if (++reloads <= max_reloads) webkit_web_view_load_uri(view, address.c_str());
                  });
    webkit_web_view_load_uri(view, address.c_str());
}

}  // namespace kavex::platform::webkit
