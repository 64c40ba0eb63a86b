#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "kavex_desktop/asset.hpp"
#include "kavex_desktop/web_content.hpp"

namespace kavex::desktop {

/// The file whose path is exactly `path`, unpacked. A document comes with the content security policy.
std::optional<WebResponse> serve_asset(std::span<const Asset> assets, std::string_view path);

}  // namespace kavex::desktop
