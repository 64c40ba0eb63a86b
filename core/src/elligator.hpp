#pragma once

#include "kavex_core/crypto.hpp"

namespace kavex::core::elligator {

/// The u-coordinate of the Curve25519 point that Elligator 2 (RFC 9380) maps `hash` to. The hash comes
/// from the pairing code, so neither a branch nor a memory access depends on it.
Key map(const Key& hash);

}  // namespace kavex::core::elligator
