#include "kavex_session/computer.hpp"

#include <system_error>

#include "kavex_base/text.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::platform {

namespace fs = std::filesystem;

std::string computer_name() {
    const std::string_view name = trim(g_get_host_name());
    return name.empty() ? device_model : std::string{name};
}

std::string os_label() {
    const glib::String name{g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME)};
    return name ? name.get() : "Linux";
}

std::optional<fs::path> downloads_folder() {
    if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return folder;
    // A plain window manager sets up no user folders.
    fs::path usual = fs::path{g_get_home_dir()} / "Downloads";
    std::error_code ignored;
    return fs::is_directory(usual, ignored) ? std::optional{std::move(usual)} : std::nullopt;
}

fs::path program_path() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}

std::optional<fs::path> resources_folder() {
    const fs::path program = program_path();
    if (program.empty()) return std::nullopt;
    return program.parent_path().parent_path() / "share/kavex";
}

}  // namespace kavex::platform
