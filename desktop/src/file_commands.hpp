#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "kavex_base/json.hpp"
#include "kavex_desktop/services.hpp"

/// Turns local files into commands for the engine. Symbolic links are followed.
namespace kavex::desktop {

bool is_file(const std::filesystem::path& path);

/// By the name's extension.
std::string_view media_type(const std::filesystem::path& name);

/// Sends those of `paths` that are files. Nothing when none is.
std::optional<Json> send_files_command(const Paths& paths);

/// Pairs by a picture of the phone's QR code. Nothing when the file is unreadable or too large.
std::optional<Json> pair_image_command(const std::filesystem::path& picture);

}  // namespace kavex::desktop
