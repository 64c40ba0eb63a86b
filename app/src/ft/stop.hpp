#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "kavex_base/io_error.hpp"

namespace kavex::app::ft {

/// Why a task, an attempt, a run or a browse request ended early.
struct Stop {
    enum class Kind {
        Paused,
        Stopped,
        Phone,    ///< The phone refused; `text` is its word.
        Local,    ///< A file here failed; `text` is "pc_full", "pc_write" or "pc_read".
        Changed,  ///< The picked `item` now has another `size`.
        Broken,   ///< The channel or the exchange on it failed.
    };

    Kind kind;
    std::string text;
    std::size_t item = 0;
    std::uint64_t size = 0;

    [[nodiscard]] bool phone_said(std::string_view word) const { return kind == Kind::Phone && text == word; }
};

template <typename T = void>
using Outcome = std::expected<T, Stop>;
using Failure = std::unexpected<Stop>;

Failure paused();
Failure stopped();
Failure refused(std::string word);
Failure changed(std::size_t item, std::uint64_t size);
Failure broken(std::string text);

// These two also log the error, which the code for the window does not tell.
Failure saving(const IoError& error);
Failure reading(const IoError& error);

}  // namespace kavex::app::ft
