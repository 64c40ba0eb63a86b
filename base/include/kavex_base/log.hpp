#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace kavex {

enum class LogLevel { Off, Error, Warn, Info, Debug, Trace };

/// Which records are written, from a text such as "warn,kavex_app::storage=debug".
class LogFilter {
public:
    explicit LogFilter(std::string_view text);

    /// The level of the longest module path that `target` begins with.
    [[nodiscard]] LogLevel level_for(std::string_view target) const;

private:
    struct Rule {
        std::string module;
        LogLevel level;
    };

    std::vector<Rule> rules_;
};

/// Starts logging to the standard error stream, as `KAVEX_LOG` (the filter, by default "info") and
/// `KAVEX_LOG_STYLE` (colours: "auto", "always" or "never") say. Until then nothing is logged.
void start_logging();

/// A module's voice in the log; usable from any thread.
///
///     constexpr Logger logger{"kavex_app::storage"};
///     logger.warn("storage: could not write ({})", error.message);
class Logger {
public:
    explicit constexpr Logger(std::string_view target) : target_(target) {}

    template <typename... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Error, format, fmt::make_format_args(args...));
    }

    template <typename... Args>
    void warn(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Warn, format, fmt::make_format_args(args...));
    }

    template <typename... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Info, format, fmt::make_format_args(args...));
    }

    template <typename... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Debug, format, fmt::make_format_args(args...));
    }

private:
    void write(LogLevel level, fmt::string_view format, fmt::format_args args) const;

    std::string_view target_;
};

}  // namespace kavex
