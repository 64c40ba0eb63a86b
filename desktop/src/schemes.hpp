#pragma once

#include <span>
#include <string_view>

#include "kavex_desktop/asset.hpp"
#include "kavex_desktop/runtime_handle.hpp"
#include "kavex_desktop/web_content.hpp"

#include "background.hpp"

namespace kavex::desktop {

/// Serves the pages their files, the contacts' photos and the phone's thumbnails.
struct Schemes {
    std::span<const Asset> assets;
    RuntimeHandle& runtime;
    Background thumbnails;

    void serve(std::string_view scheme, std::string_view path, Respond respond) const;
};

}  // namespace kavex::desktop
