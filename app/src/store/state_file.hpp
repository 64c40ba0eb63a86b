#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "kavex_base/fd.hpp"

namespace kavex::app {

/// "state.bin", which after any crash is either the old content or the new, and "state.lost.bin", the
/// copy of a content that was replaced without having been understood. For any thread.
class StateFile {
public:
    explicit StateFile(std::filesystem::path data_dir) : folder_(std::move(data_dir)) {}

    [[nodiscard]] IoResult<std::string> read() const;
    [[nodiscard]] bool is_sealed_on_disk() const;

    /// Whether `replace` must first copy what is there.
    void set_copy_owed(bool owed);
    /// Makes the copy now, or else leaves it owed.
    void keep_lost();

    /// False, with the old content in place, when it or an owed copy could not be written.
    [[nodiscard]] bool replace(ByteView content);

private:
    [[nodiscard]] bool make_owed_copy();
    [[nodiscard]] bool write_private(std::string_view name, ByteView content) const;

    std::filesystem::path folder_;
    std::mutex mutex_;
    bool copy_owed_ = false;
};

inline constexpr unsigned owner_only = 0600;

}  // namespace kavex::app
