#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kavex_base/fd.hpp"

namespace kavex::app::ft {

/// The hidden files that one run's downloads grow in, directly in the received-files folder. Those that are
/// left when it is dropped are removed. For all of the run's threads.
class PartFiles {
public:
    PartFiles(std::filesystem::path folder, std::string tag);
    ~PartFiles();

    [[nodiscard]] IoResult<> make_folder() const;

    /// Creates the file at an item's first call. It then stays open, so that its flush learns of every
    /// failed write, and so that one deleted meanwhile does not come back with holes for its segments.
    [[nodiscard]] IoResult<std::shared_ptr<const Fd>> open(std::size_t item);

    /// Gives the file its lasting name, made from the phone's.
    [[nodiscard]] IoResult<std::filesystem::path> keep(std::size_t item, std::string_view name);
    void remove(std::size_t item);

private:
    [[nodiscard]] std::filesystem::path path_of(std::size_t item) const;

    std::filesystem::path folder_;
    std::string tag_;
    std::mutex mutex_;
    std::map<std::size_t, std::shared_ptr<const Fd>> files_;
};

}  // namespace kavex::app::ft
