#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavex_core/pair.hpp"

namespace kavex::core {

/// The texts of all readable QR codes in a PNG, JPEG or WebP file.
std::vector<std::string> texts_in_image(ByteView file);

/// The first of them that is a pairing offer.
[[nodiscard]] std::optional<Offer> offer_from_image(ByteView file);

}  // namespace kavex::core
