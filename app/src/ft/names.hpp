#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "kavex_base/io_error.hpp"

/// The names of received files. The phone chooses them, so none is trusted.
namespace kavex::app::ft {

/// One visible path component of at most 150 characters, never empty, that other systems accept too.
std::string safe_name(std::string_view name);

/// The `number`th choice for a safe name: "a.txt", "a (2).txt", and so on. Shortened, if possible before
/// its extension, to the 255 bytes that file systems allow.
std::string numbered_name(std::string_view safe, std::size_t number);

/// Renames `file`, within its folder, to the first choice for `name` that nothing has, not even a dangling
/// link. Safe against other threads and programs that do the same.
[[nodiscard]] IoResult<std::filesystem::path> move_to_free_name(const std::filesystem::path& file,
                                                                std::string_view name);

}  // namespace kavex::app::ft
