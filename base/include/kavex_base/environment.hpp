#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace kavex {

/// The value of an environment variable, if it is set.
inline std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return value;
}

}  // namespace kavex
