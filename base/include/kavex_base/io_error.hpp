#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kavex {

/// What went wrong with a file or socket, as far as a caller might act on it.
enum class ErrorKind {
    NotFound,
    PermissionDenied,
    ConnectionRefused,
    ConnectionReset,
    ConnectionAborted,
    HostUnreachable,
    NetworkUnreachable,
    NetworkDown,
    NotConnected,
    AddrInUse,
    AddrNotAvailable,
    BrokenPipe,
    AlreadyExists,
    WouldBlock,
    TimedOut,
    Interrupted,
    InvalidInput,
    InvalidData,
    UnexpectedEof,
    StorageFull,
    Other,
};

/// The enumerator's own name, as notes show it.
std::string_view name_of(ErrorKind kind);

struct IoError {
    ErrorKind kind = ErrorKind::Other;
    std::string message;
    int code = 0;  ///< The system's error number; 0 for an error of our own.

    static IoError from_errno(int code);
};

template <typename T = void>
using IoResult = std::expected<T, IoError>;

/// The failure of the system call that has just been made.
std::unexpected<IoError> last_error();

std::unexpected<IoError> io_error(ErrorKind kind, std::string message);

}  // namespace kavex
