#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavex::platform {

/// The name of the Wi-Fi network that `interface` has joined or, when that is empty, any interface.
/// Nothing without NetworkManager.
[[nodiscard]] std::optional<std::string> wifi_name(std::string_view interface);

}  // namespace kavex::platform
