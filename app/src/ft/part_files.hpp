#pragma once

#include <filesystem>
#include <mutex>
#include <set>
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

    /// For writing. Only an item's first call creates the file: one that was deleted meanwhile must not
    /// come back with holes in place of its verified segments.
    [[nodiscard]] IoResult<Fd> open(std::size_t item, bool truncate);

    /// Gives the file its lasting name, made from the phone's.
    [[nodiscard]] IoResult<std::filesystem::path> keep(std::size_t item, std::string_view name);
    void remove(std::size_t item);

private:
    [[nodiscard]] std::filesystem::path path_of(std::size_t item) const;

    std::filesystem::path folder_;
    std::string tag_;
    std::mutex mutex_;
    std::set<std::size_t> created_;
};

}  // namespace kavex::app::ft
