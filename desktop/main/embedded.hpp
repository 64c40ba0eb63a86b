#pragma once

#include <span>

#include "kavex_desktop/asset.hpp"

/// Defined in sources that the build writes.
namespace kavex::embedded {

extern const std::span<const desktop::Asset> pages;
extern const std::span<const desktop::Asset> tray_pictures;
extern const std::span<const desktop::Asset> window_icons;

}  // namespace kavex::embedded
