#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// What this computer is called, and where things are on it.
namespace kavex::platform {

inline constexpr const char* platform_word = "linux";
inline constexpr const char* device_model = "PC";

std::string computer_name();

/// The distribution, such as "Debian GNU/Linux 12 (bookworm)".
std::string os_label();

std::optional<std::filesystem::path> downloads_folder();

/// Our own executable; empty when it can't be found.
std::filesystem::path program_path();

/// The files that are installed along with the program.
std::optional<std::filesystem::path> resources_folder();

}  // namespace kavex::platform
