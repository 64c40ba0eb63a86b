#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_base/bytes.hpp"

/// Both decoders are strict: each byte string has exactly one text that they accept.
namespace kavex {

/// The URL-safe alphabet, never padded.
std::string b64(ByteView bytes);

/// Refuses the empty text too, so that a missing field never reads as a value.
[[nodiscard]] std::optional<Bytes> unb64(std::string_view text);

/// The standard alphabet, padded.
std::string b64_standard(ByteView bytes);

[[nodiscard]] std::optional<Bytes> unb64_standard(std::string_view text);

}  // namespace kavex
