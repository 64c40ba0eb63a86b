#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "kavex_base/json.hpp"
#include "kavex_engine/ft.hpp"

namespace kavex::engine {

/// The phone's answer to an "ft_open": where its file server waits for us.
struct Where {
    struct Hotspot {
        std::string ssid;
        std::string pass;
    };

    FtServer server;
    std::string path;             ///< The phone's word for the way there.
    std::optional<Hotspot> join;  ///< The network that this computer must join first.

    /// Fails with the reason, for a note.
    [[nodiscard]] static std::expected<Where, std::string_view> read(const Json& message);
};

}  // namespace kavex::engine
