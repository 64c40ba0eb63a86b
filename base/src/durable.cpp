#include "kavex_base/durable.hpp"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "kavex_base/fd.hpp"

namespace kavex {

bool flush_to_disk(const std::filesystem::path& path) {
    const auto file = Fd::open(path, O_RDONLY);
    return file && file->flush();
}

IoResult<> replace_file(const std::filesystem::path& path, const std::filesystem::path& temporary,
                        ByteView content, unsigned mode) {
    // A leftover would keep its own permissions.
    ::unlink(temporary.c_str());
    auto written = write_file(temporary, content, mode);
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) written = last_error();
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    // Some file systems can't flush a folder, and the file is in place all the same.
    flush_to_disk(path.parent_path());
    return {};
}

}  // namespace kavex
