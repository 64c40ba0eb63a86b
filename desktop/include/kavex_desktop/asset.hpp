#pragma once

#include <string_view>

namespace kavex::desktop {

/// A file that the build has put into the program.
struct Asset {
    std::string_view path;  ///< A slash and the file's name.
    std::string_view content;
    std::string_view sha256;  ///< Of the file before any compression, in hexadecimal.
};

}  // namespace kavex::desktop
