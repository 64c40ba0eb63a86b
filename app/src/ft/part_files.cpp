/*
 * Keeps one run's part files open, by item, from their first use until they are named or removed.
 * `open` adds an entry, `keep` drops it after the rename, and `remove` deletes the file with it,
 * so the destructor finds only files that never got a name.
 */
#include "part_files.hpp"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include "names.hpp"

namespace kavex::app::ft {

PartFiles::PartFiles(std::filesystem::path folder, std::string tag)
    : folder_(std::move(folder)), tag_(std::move(tag)) {}

PartFiles::~PartFiles() {
    while (!files_.empty()) remove(files_.begin()->first);
}

IoResult<> PartFiles::make_folder() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return std::unexpected{IoError::from_errno(error.value())};
    return {};
}

IoResult<std::shared_ptr<const Fd>> PartFiles::open(std::size_t item) {
    // Held during the creation, as two workers with segments of one new file would otherwise both
    // try to create it, and one would fail.
    const std::lock_guard lock{mutex_};
    if (!files_.contains(item)) {
        auto file = Fd::open(path_of(item), O_WRONLY | O_CREAT | O_EXCL);
        if (!file) return std::unexpected{file.error()};
        files_[item] = std::make_shared<Fd>(std::move(*file));
    }
    return files_[item];
}

IoResult<std::filesystem::path> PartFiles::keep(std::size_t item, std::string_view name) {
    auto path = move_to_free_name(path_of(item), name);
    const std::lock_guard lock{mutex_};
    // After a failed rename the entry stays, so the caller can try again and the destructor still
    // finds the file.
    if (path) files_.erase(item);
    return path;
}

void PartFiles::remove(std::size_t item) {
    const std::lock_guard lock{mutex_};
    if (files_.erase(item) > 0) ::unlink(path_of(item).c_str());
}

std::filesystem::path PartFiles::path_of(std::size_t item) const {
    // The tag keeps apart runs that share a folder.
    return folder_ / fmt::format(".kavex-{}-{}.part", tag_, item);
}

}  // namespace kavex::app::ft
