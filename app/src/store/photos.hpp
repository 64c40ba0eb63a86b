#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "kavex_base/bytes.hpp"

namespace kavex::app {

/// The contacts' pictures, one file each, named by its hash. Anything but a valid hash names no file.
/// Holds nothing but the folder's path, so any thread may have one.
class Photos {
public:
    explicit Photos(const std::filesystem::path& data_dir);

    [[nodiscard]] std::optional<Bytes> photo(std::string_view hash) const;

    /// The picture can be read at once. Gives its file, which is yet to be flushed.
    [[nodiscard]] std::optional<std::filesystem::path> save(std::string_view hash, ByteView bytes) const;

    void forget() const;

private:
    [[nodiscard]] std::optional<std::filesystem::path> path_of(std::string_view hash) const;
    void make_folder() const;

    std::filesystem::path folder_;
};

}  // namespace kavex::app
