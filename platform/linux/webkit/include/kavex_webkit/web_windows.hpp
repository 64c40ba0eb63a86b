#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kavex_desktop/web_content.hpp"
#include "kavex_desktop/web_window.hpp"

using WebKitWebView = struct _WebKitWebView;

namespace kavex::platform {

struct WebOptions {
    std::filesystem::path storage;  ///< Where the pages' web storage lasts from one run to the next.
    std::string platform;           ///< The word that the pages are told.
    bool with_panel = true;
    /// Called on the main loop for every address under our schemes.
    std::function<void(std::string_view scheme, std::string_view path, desktop::Respond)> serve;
    /// `allow_automation`, or null.
    void (*automate)(WebKitWebView* main) = nullptr;
};

/// Our windows, whose pages have begun to load. They share one sandboxed web process and one storage.
struct WebWindows {
    std::unique_ptr<desktop::WebWindow> main;
    std::unique_ptr<desktop::WebWindow> panel;
};

/// Needs a started `Application`.
WebWindows open_web_windows(const WebOptions& options);

/// Lets WebDriver drive the pages. A program that does not name this function does not contain it.
void allow_automation(WebKitWebView* main);

}  // namespace kavex::platform
