#include "kavex_base/log.hpp"

#include <algorithm>
#include <array>
#include <atomic>

#include <spdlog/sinks/ansicolor_sink.h>

#include "kavex_base/environment.hpp"
#include "kavex_base/text.hpp"

namespace kavex {
namespace {

struct KnownLevel {
    LogLevel level;
    std::string_view name;
    spdlog::level::level_enum spdlog_level;
};

constexpr auto known_levels = std::to_array<KnownLevel>({
    {LogLevel::Off, "off", spdlog::level::off},
    {LogLevel::Error, "error", spdlog::level::err},
    {LogLevel::Warn, "warn", spdlog::level::warn},
    {LogLevel::Info, "info", spdlog::level::info},
    {LogLevel::Debug, "debug", spdlog::level::debug},
    {LogLevel::Trace, "trace", spdlog::level::trace},
});

std::optional<LogLevel> level_named(std::string_view name) {
    const auto* known = std::ranges::find(known_levels, to_ascii_lower(trim(name)), &KnownLevel::name);
    if (known == known_levels.end()) return std::nullopt;
    return known->level;
}

spdlog::color_mode colours_for(std::string_view style) {
    if (style == "always") return spdlog::color_mode::always;
    if (style == "never") return spdlog::color_mode::never;
    return spdlog::color_mode::automatic;
}

struct Output {
    LogFilter filter{environment("KAVEX_LOG").value_or("info")};
    spdlog::sinks::ansicolor_stderr_sink_mt sink{colours_for(environment("KAVEX_LOG_STYLE").value_or(""))};
};

// Never freed, so that a thread may still log while the process ends.
std::atomic<Output*> output = nullptr;

}  // namespace

LogFilter::LogFilter(std::string_view text) {
    for (const std::string_view entry : split(text, ',')) {
        const auto sides = split(entry, '=');
        const std::string module{trim(sides.front())};
        const auto level = level_named(sides.back());
        if (sides.size() == 2 && level) rules_.push_back({module, *level});
        if (sides.size() != 1 || module.empty()) continue;
        // A lone level holds for every module, and a lone module logs everything.
        rules_.push_back(level ? Rule{"", *level} : Rule{module, LogLevel::Trace});
    }
    if (rules_.empty()) rules_.push_back({"", LogLevel::Error});
    std::ranges::stable_sort(rules_, {}, [](const Rule& rule) { return rule.module.size(); });
}

LogLevel LogFilter::level_for(std::string_view target) const {
    LogLevel level = LogLevel::Off;
    for (const Rule& rule : rules_) {
        if (target.starts_with(rule.module)) level = rule.level;
    }
    return level;
}

void start_logging() {
    if (output) return;
    auto* started = new Output;
    started->sink.set_pattern("[%Y-%m-%dT%T.%e %^%l%$ %n] %v");
    output = started;
}

void Logger::write(LogLevel level, fmt::string_view format, fmt::format_args args) const {
    Output* const to = output;
    if (!to || level > to->filter.level_for(target_)) return;
    const auto spdlog_level = std::ranges::find(known_levels, level, &KnownLevel::level)->spdlog_level;
    to->sink.log({target_, spdlog_level, fmt::vformat(format, args)});
}

}  // namespace kavex
