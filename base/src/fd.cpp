#include "kavex_base/fd.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kavex {
namespace {

/// Calls `put` until it has taken all the bytes.
IoResult<> put_all(ByteView bytes, auto put) {
    while (!bytes.empty()) {
        const ssize_t count = put(bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return last_error();
        bytes = bytes.subspan(count);
    }
    return {};
}

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
    Fd taken{std::move(other)};
    std::swap(descriptor_, taken.descriptor_);
    return *this;
}

Fd::~Fd() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

IoResult<Fd> Fd::open(const std::filesystem::path& path, int flags, unsigned mode) {
    Fd file{::open(path.c_str(), flags | O_CLOEXEC, mode)};
    if (!file) return last_error();
    return file;
}

IoResult<std::size_t> Fd::read_up_to(std::span<std::byte> buffer) const {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = ::read(descriptor_, &buffer[filled], buffer.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return last_error();
        if (count == 0) break;
        filled += count;
    }
    return filled;
}

IoResult<> Fd::read_exact(std::span<std::byte> buffer) const {
    const auto filled = read_up_to(buffer);
    if (!filled) return std::unexpected{filled.error()};
    if (*filled < buffer.size()) return io_error(ErrorKind::UnexpectedEof, "unexpected end of input");
    return {};
}

IoResult<std::string> Fd::read_to_end() const {
    std::string content;
    Bytes chunk(64_KiB);
    while (true) {
        const auto count = read_up_to(chunk);
        if (!count) return std::unexpected{count.error()};
        content += text_of(chunk).substr(0, *count);
        if (*count < chunk.size()) return content;
    }
}

IoResult<> Fd::write_all(ByteView bytes) const {
    return put_all(bytes, [this](ByteView rest) { return ::write(descriptor_, rest.data(), rest.size()); });
}

IoResult<> Fd::write_all_at(std::uint64_t offset, ByteView bytes) const {
    return put_all(bytes, [&](ByteView rest) {
        const auto position = static_cast<off_t>(offset + bytes.size() - rest.size());
        return ::pwrite(descriptor_, rest.data(), rest.size(), position);
    });
}

IoResult<> Fd::send_all(ByteView bytes) const {
    return put_all(
        bytes, [this](ByteView rest) { return ::send(descriptor_, rest.data(), rest.size(), MSG_NOSIGNAL); });
}

IoResult<> Fd::seek(std::uint64_t offset) const {
    if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) return last_error();
    return {};
}

IoResult<> Fd::flush() const {
    if (::fsync(descriptor_) != 0) return last_error();
    return {};
}

void Fd::start_flush(std::uint64_t size) const {
    ::posix_fadvise(descriptor_, 0, static_cast<off_t>(size), POSIX_FADV_DONTNEED);
}

IoResult<std::string> read_file(const std::filesystem::path& path) {
    const auto file = Fd::open(path, O_RDONLY);
    if (!file) return std::unexpected{file.error()};
    return file->read_to_end();
}

IoResult<> write_file(const std::filesystem::path& path, ByteView content, unsigned mode) {
    const auto file = Fd::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (!file) return std::unexpected{file.error()};
    if (auto written = file->write_all(content); !written) return written;
    return file->flush();
}

}  // namespace kavex
