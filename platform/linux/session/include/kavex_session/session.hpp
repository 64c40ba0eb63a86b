#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "kavex_desktop/services.hpp"

/// The services of a desktop session that need no window.
namespace kavex::platform {

/// Locked when logind or a screen saver says so.
std::unique_ptr<desktop::ScreenLock> make_screen_lock();

/// The count on the launcher of our desktop entry.
std::unique_ptr<desktop::Dock> make_dock(std::string_view app_id);

/// `xdg-open`, and the desktop's file manager.
std::unique_ptr<desktop::Opener> make_opener();

/// An entry in the user's autostart folder that starts `program`; unsupported when that is empty.
std::unique_ptr<desktop::LoginItem> make_login_item(std::string_view app_id, std::filesystem::path program);

std::unique_ptr<desktop::ChildProcesses> make_child_processes();

}  // namespace kavex::platform
