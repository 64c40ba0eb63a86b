#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "kavex_base/bytes.hpp"

namespace kavex::app {

using StateKey = ByteArray<32>;

struct VaultErr {
    enum class Kind {
        NotFound,     ///< The vault is open and certainly holds no key. The saved state is then given up.
        Duplicate,    ///< It holds a key already.
        Unavailable,  ///< It refused or failed; `status` tells how.
    };

    /// The vault may open later, and is tried again without the user's asking.
    static constexpr std::int32_t locked_status = -25308;
    /// There is no vault at all. One may yet start, so it is tried again as a locked one is.
    static constexpr std::int32_t absent_status = -25291;
    /// What the vault holds is no key.
    static constexpr std::int32_t bad_item_status = -50;

    static constexpr VaultErr unavailable(std::int32_t status) { return {Kind::Unavailable, status}; }
    static constexpr VaultErr locked() { return unavailable(locked_status); }
    static constexpr VaultErr absent() { return unavailable(absent_status); }

    Kind kind = Kind::Unavailable;
    std::int32_t status = 0;

    bool operator==(const VaultErr&) const = default;
};

/// Whether a locked vault may ask the user to unlock it.
enum class Prompt { Never, Allowed };

/// Keeps the key that seals the state file, somewhere else than that file. Calls come one at a time.
class KeyVault {
public:
    virtual ~KeyVault() = default;

    [[nodiscard]] virtual std::expected<StateKey, VaultErr> get(Prompt prompt) = 0;

    /// Never replaces a key.
    [[nodiscard]] virtual std::expected<void, VaultErr> set(const StateKey& key, Prompt prompt) = 0;
};

}  // namespace kavex::app
