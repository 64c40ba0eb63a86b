#pragma once

#include <webkit2/webkit2.h>

#include "kavex_glib/owned.hpp"
#include "kavex_webkit/web_windows.hpp"

namespace kavex::platform::webkit {

/// What both pages share: the sandbox, the storage and our three schemes.
glib::Object<WebKitWebContext> make_context(const WebOptions& options);

}  // namespace kavex::platform::webkit
