#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_app/key_vault.hpp"

/// The sealed form of the state: the magic, a fresh nonce, and the text under AES-256-GCM with its tag.
namespace kavex::app {

inline constexpr std::string_view seal_magic = "KVK1";

inline bool is_sealed(std::string_view content) {
    return content.starts_with(seal_magic);
}

Bytes seal(const StateKey& key, std::string_view text);

/// Nothing when the content is damaged or was sealed under another key.
[[nodiscard]] std::optional<std::string> unseal(const StateKey& key, std::string_view content);

}  // namespace kavex::app
