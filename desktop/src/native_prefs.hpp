#pragma once

#include <filesystem>

namespace kavex::desktop {

/// The user's wishes, as "native.json" in the data folder keeps them.
struct NativePrefs {
    bool dnd = false;
    bool menu_bar_only = false;

    /// What is missing or unreadable is off.
    static NativePrefs load(const std::filesystem::path& data_dir);

    /// A failure is logged, and leaves the old file as it was.
    void save(const std::filesystem::path& data_dir) const;
};

}  // namespace kavex::desktop
