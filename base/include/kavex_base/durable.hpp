#pragma once

#include <filesystem>

#include "kavex_base/bytes.hpp"
#include "kavex_base/io_error.hpp"

/// Writing that survives a crash or a power cut.
namespace kavex {

/// Returns once a file's content, or a folder's list of names, is on the disk.
bool flush_to_disk(const std::filesystem::path& path);

/// Leaves `path` with either its old content or all of the new. `temporary` is a name in the same folder.
[[nodiscard]] IoResult<> replace_file(const std::filesystem::path& path,
                                      const std::filesystem::path& temporary, ByteView content,
                                      unsigned mode = 0666);

}  // namespace kavex
