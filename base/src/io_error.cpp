#include "kavex_base/io_error.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include <fmt/core.h>

namespace kavex {
namespace {

struct KnownError {
    ErrorKind kind;
    std::string_view name;
    int code = -1;
};

constexpr auto known_errors = std::to_array<KnownError>({
    {ErrorKind::NotFound, "NotFound", ENOENT},
    {ErrorKind::PermissionDenied, "PermissionDenied", EACCES},
    {ErrorKind::PermissionDenied, "PermissionDenied", EPERM},
    {ErrorKind::ConnectionRefused, "ConnectionRefused", ECONNREFUSED},
    {ErrorKind::ConnectionReset, "ConnectionReset", ECONNRESET},
    {ErrorKind::ConnectionAborted, "ConnectionAborted", ECONNABORTED},
    {ErrorKind::HostUnreachable, "HostUnreachable", EHOSTUNREACH},
    {ErrorKind::NetworkUnreachable, "NetworkUnreachable", ENETUNREACH},
    {ErrorKind::NetworkDown, "NetworkDown", ENETDOWN},
    {ErrorKind::NotConnected, "NotConnected", ENOTCONN},
    {ErrorKind::AddrInUse, "AddrInUse", EADDRINUSE},
    {ErrorKind::AddrNotAvailable, "AddrNotAvailable", EADDRNOTAVAIL},
    {ErrorKind::BrokenPipe, "BrokenPipe", EPIPE},
    {ErrorKind::AlreadyExists, "AlreadyExists", EEXIST},
    {ErrorKind::WouldBlock, "WouldBlock", EAGAIN},
    {ErrorKind::TimedOut, "TimedOut", ETIMEDOUT},
    {ErrorKind::Interrupted, "Interrupted", EINTR},
    {ErrorKind::InvalidInput, "InvalidInput", EINVAL},
    {ErrorKind::StorageFull, "StorageFull", ENOSPC},
    {ErrorKind::StorageFull, "StorageFull", EDQUOT},
    {ErrorKind::InvalidData, "InvalidData"},
    {ErrorKind::UnexpectedEof, "UnexpectedEof"},
});

}  // namespace

std::string_view name_of(ErrorKind kind) {
    const auto* known = std::ranges::find(known_errors, kind, &KnownError::kind);
    return known != known_errors.end() ? known->name : "Other";
}

IoError IoError::from_errno(int code) {
    const auto* known = std::ranges::find(known_errors, code, &KnownError::code);
    return {
        .kind = known != known_errors.end() ? known->kind : ErrorKind::Other,
        .message = fmt::format("{} (os error {})", std::generic_category().message(code), code),
        .code = code,
    };
}

std::unexpected<IoError> last_error() {
    return std::unexpected{IoError::from_errno(errno)};
}

std::unexpected<IoError> io_error(ErrorKind kind, std::string message) {
    return std::unexpected{IoError{.kind = kind, .message = std::move(message)}};
}

}  // namespace kavex
