#pragma once

#include <string_view>

namespace kavex::app {

/// Whether the relay may send us on to `host`: the primary host itself, or "relay-" and a short word
/// in the primary's domain. Any other host would be handed our credentials.
[[nodiscard]] bool is_own_relay(std::string_view host, std::string_view primary);

}  // namespace kavex::app
