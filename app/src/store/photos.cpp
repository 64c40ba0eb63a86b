/*
 * Keeps pictures as plain files in one folder and holds no state besides its path. Reading and
 * saving both get their file name from `path_of`, so a hash that isn't valid ends there with
 * nothing, before the disk is touched. Errors give an empty result, and the caller isn't told
 * which step failed.
 */
#include "store/photos.hpp"

#include <fcntl.h>

#include "kavex_engine/ids.hpp"

#include "logger.hpp"
#include "store/state_file.hpp"

namespace kavex::app {

Photos::Photos(const std::filesystem::path& data_dir) : folder_(data_dir / "photos") {
    make_folder();
}

std::optional<Bytes> Photos::photo(std::string_view hash) const {
    const auto path = path_of(hash);
    if (!path) return std::nullopt;
    const auto content = read_file(*path);
    if (!content) return std::nullopt;
    return to_bytes(bytes_of(*content));
}

std::optional<std::filesystem::path> Photos::save(std::string_view hash, ByteView bytes) const {
    auto path = path_of(hash);
    if (!path) return std::nullopt;
    // Saving the same hash again replaces the content. Nothing is flushed here, hence the path
    // that is returned.
    const auto file = Fd::open(*path, O_WRONLY | O_CREAT | O_TRUNC, owner_only);
    if (!file || !file->write_all(bytes)) return std::nullopt;
    return path;
}

void Photos::forget() const {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        storage_logger.warn("storage: the contact photos could not be removed ({})",
                            name_of(IoError::from_errno(error.value()).kind));
    }
    // `save` creates files but no folder, so the folder must be there again before the next
    // picture.
    make_folder();
}

std::optional<std::filesystem::path> Photos::path_of(std::string_view hash) const {
    if (!engine::valid_hash(hash)) return std::nullopt;
    return folder_ / fmt::format("{}.jpg", hash);
}

void Photos::make_folder() const {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
}

}  // namespace kavex::app
