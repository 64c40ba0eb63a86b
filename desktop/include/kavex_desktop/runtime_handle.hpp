#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/json.hpp"

namespace kavex::desktop {

/// What the shell needs of the runtime. Any thread may call it.
class RuntimeHandle {
public:
    virtual ~RuntimeHandle() = default;

    /// Never waits. The outcome arrives as events.
    virtual void command(Json command) = 0;
    /// Reads one small file.
    [[nodiscard]] virtual std::optional<Bytes> photo(const std::string& hash) = 0;

    // These may wait for seconds, so the main thread never calls them.
    [[nodiscard]] virtual Json view(const std::string& what, const std::string& arg) = 0;
    [[nodiscard]] virtual std::vector<std::string> log_lines() = 0;
    [[nodiscard]] virtual std::optional<Bytes> thumb(const std::string& id) = 0;
};

}  // namespace kavex::desktop
