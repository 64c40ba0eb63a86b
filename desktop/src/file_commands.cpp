/*
 * Builds the runtime commands that send files or pair by a picture. Both ask for a file's size
 * first, and a path without one is treated as no file. The send command carries only paths and
 * descriptions, while the pairing command carries the picture's own bytes in Base64.
 */
#include "file_commands.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

#include "kavex_base/base64.hpp"
#include "kavex_base/fd.hpp"
#include "kavex_base/text.hpp"

namespace kavex::desktop {
namespace {

namespace fs = std::filesystem;

// The limit itself is already too large: a picture may have at most 19,999,999 bytes.
constexpr std::uintmax_t picture_size_limit = 20'000'000;

struct MediaType {
    std::string_view extension;
    std::string_view name;
};

// Extensions stand in lower case with their dot, as the lookup lowers the name but not the table.
constexpr auto media_types = std::to_array<MediaType>({
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".heic", "image/heic"},
    {".mp4", "video/mp4"},
    {".m4v", "video/mp4"},
    {".mov", "video/quicktime"},
    {".mkv", "video/x-matroska"},
    {".mp3", "audio/mpeg"},
    {".m4a", "audio/mp4"},
    {".wav", "audio/wav"},
    {".pdf", "application/pdf"},
    {".txt", "text/plain"},
    {".zip", "application/zip"},
    {".apk", "application/vnd.android.package-archive"},
    {".doc", "application/msword"},
    {".docx", "application/msword"},
    {".xls", "application/vnd.ms-excel"},
    {".xlsx", "application/vnd.ms-excel"},
});

/// Nothing for anything but a regular file.
std::optional<std::uintmax_t> size_of(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // Only the error tells of failure, for the size is then a huge number and not zero.
    return error ? std::nullopt : std::optional{size};
}

}  // namespace

bool is_file(const fs::path& path) {
    return size_of(path).has_value();
}

std::string_view media_type(const fs::path& name) {
    // "photo.JPG" is looked up as ".jpg" and gives image/jpeg; "archive.tar.gz" counts as ".gz"
    // and falls back to application/octet-stream.
    const auto* type =
        std::ranges::find(media_types, to_ascii_lower(name.extension().native()), &MediaType::extension);
    return type == media_types.end() ? "application/octet-stream" : type->name;
}

std::optional<Json> send_files_command(const Paths& paths) {
    Json::Array files;
    for (const fs::path& path : paths) {
        const auto size = size_of(path);
        // Folders and vanished files are left out, and the rest still go into the command.
        if (!size) continue;
        // The path stays as it is, UTF-8 or not: this value reaches the runtime without being written out.
        files.push_back({{"path", path.native()},
                         {"name", repair_utf8(path.filename().native())},
                         {"size", *size},
                         {"mime", media_type(path)}});
    }
    if (files.empty()) return std::nullopt;
    return Json{{"cmd", "files_send"}, {"files", std::move(files)}};
}

std::optional<Json> pair_image_command(const fs::path& picture) {
    // An unknown size is replaced by the limit, so this one test refuses both a missing and an
    // oversized picture.
    if (size_of(picture).value_or(picture_size_limit) >= picture_size_limit) return std::nullopt;
    const auto content = read_file(picture);
    if (!content) return std::nullopt;
    return Json{{"cmd", "pair_image"}, {"data", b64_standard(bytes_of(*content))}};
}

}  // namespace kavex::desktop
