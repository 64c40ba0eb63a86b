#pragma once

#include <webkit2/webkit2.h>

namespace kavex::platform::webkit {

/// Whether the pages are painted by the processor alone.
bool renders_in_software();

/// A floating view.
WebKitWebView* make_view(WebKitWebContext* context, bool automated);
/// Another, with the settings and in the web process of the first.
WebKitWebView* make_view_beside(WebKitWebView* first);

/// Loads one of our pages, and keeps the view on it: it follows no link, and comes back from a crash.
void load_page(WebKitWebView* view, const char* page);

}  // namespace kavex::platform::webkit
