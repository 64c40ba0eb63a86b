/*
 * Names the program and its version; the build must define KAVEX_VERSION as a string.
 */
#pragma once

namespace kavex::desktop {

inline constexpr const char* product_name = "Kavex";
inline constexpr const char* product_version = KAVEX_VERSION;

}  // namespace kavex::desktop
