#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "kavex_base/bytes.hpp"
#include "kavex_base/io_error.hpp"

namespace kavex {

/// The one owner of a file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int descriptor) : descriptor_(descriptor) {}
    Fd(Fd&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Fd& operator=(Fd&& other) noexcept;
    ~Fd();

    /// `flags` and `mode` are those of open(2); the descriptor is always close-on-exec.
    [[nodiscard]] static IoResult<Fd> open(const std::filesystem::path& path, int flags,
                                           unsigned mode = 0666);

    explicit operator bool() const { return descriptor_ >= 0; }
    [[nodiscard]] int get() const { return descriptor_; }

    /// Fills `buffer`, unless the input ends first. Gives the number of bytes read.
    [[nodiscard]] IoResult<std::size_t> read_up_to(std::span<std::byte> buffer) const;
    /// Fills `buffer`; an end of the input is `UnexpectedEof`.
    [[nodiscard]] IoResult<> read_exact(std::span<std::byte> buffer) const;
    [[nodiscard]] IoResult<std::string> read_to_end() const;

    /// For files and pipes. A socket wants `send_all`.
    [[nodiscard]] IoResult<> write_all(ByteView bytes) const;
    /// Leaves the position alone, so threads can share the file.
    [[nodiscard]] IoResult<> write_all_at(std::uint64_t offset, ByteView bytes) const;
    /// Never raises SIGPIPE.
    [[nodiscard]] IoResult<> send_all(ByteView bytes) const;

    /// Moves to `offset` bytes from the start of the file.
    [[nodiscard]] IoResult<> seek(std::uint64_t offset) const;

    /// Returns once what was written is on the disk.
    [[nodiscard]] IoResult<> flush() const;
    /// Sends the first `size` bytes on their way to the disk without waiting, and lets the system's cache
    /// forget those that have arrived. A failure is for `flush` to report.
    void start_flush(std::uint64_t size) const;

private:
    int descriptor_ = -1;
};

[[nodiscard]] IoResult<std::string> read_file(const std::filesystem::path& path);

/// Creates or truncates the file, and flushes it. `mode` is that of a new file.
[[nodiscard]] IoResult<> write_file(const std::filesystem::path& path, ByteView content,
                                    unsigned mode = 0666);

}  // namespace kavex
