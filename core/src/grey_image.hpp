#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kavex_base/bytes.hpp"

namespace kavex::core {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< Row by row.
};

/// Decodes a PNG, JPEG or WebP file, told apart by content. What is transparent becomes white.
[[nodiscard]] std::optional<GreyImage> decode_grey(ByteView file);

}  // namespace kavex::core
