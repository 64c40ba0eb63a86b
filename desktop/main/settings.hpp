#pragma once

#include <string>

#include "kavex_desktop/shell.hpp"
#include "kavex_session/computer.hpp"
#include "kavex_webkit/web_windows.hpp"

namespace kavex::desktop {

/// All that differs between `kavex` and `kavex-test`.
struct Settings {
    Site site{.update_host = KAVEX_UPDATE_HOST, .download_host = KAVEX_DOWNLOAD_HOST};
    std::string page_platform = platform::platform_word;
    decltype(platform::WebOptions::automate) automate = nullptr;
};

/// Each of the two programs links its own.
Settings program_settings();

}  // namespace kavex::desktop
