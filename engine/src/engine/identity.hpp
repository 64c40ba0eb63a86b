#pragma once

#include <optional>
#include <string_view>

#include "kavex_core/crypto.hpp"
#include "kavex_engine/engine.hpp"

#include "engine/saved.hpp"

namespace kavex::engine {

/// Who this computer is. It never changes while an engine lives.
struct Identity {
    Config config;
    core::KeyPair key;

    /// The phone knows two kinds of computer, "mac" and "windows", and Linux counts as the latter.
    [[nodiscard]] std::string_view peer_kind() const;
};

/// The paired phone's public key, if there is one that can be read.
[[nodiscard]] std::optional<Bytes> phone_key(const Saved& saved);

}  // namespace kavex::engine
