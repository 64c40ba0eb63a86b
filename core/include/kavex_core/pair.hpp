#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/json.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::core {

/// What the phone's pairing QR code says.
struct Offer {
    PublicKey phone_pub{};
    ByteArray<16> secret{};
    std::vector<std::string> ips;  ///< At most four, all private and distinct.
    std::optional<std::uint16_t> port;

    bool operator==(const Offer&) const = default;
};

[[nodiscard]] std::optional<Offer> parse_qr(std::string_view text);

/// Our public key, with the proof that we have seen the offer.
Json pair_message(const KeyPair& own, const Offer& offer);
/// The same for a phone that keeps several computers. `replace` asks it to drop one for us.
Json pair_message_multi(const KeyPair& own, const Offer& offer, std::string_view kind, bool replace);
/// The same for the local network, where the proof also covers `kind` and `replace`.
Json lan_pair_message(const KeyPair& own, const Offer& offer, std::string_view kind, bool replace);

/// The key under which the paired phone advertises itself and answers probes.
[[nodiscard]] std::optional<Key> adv_key(const KeyPair& own, ByteView phone_pub);

inline constexpr std::size_t adv_tag_size = 6;
[[nodiscard]] bool is_our_adv_tag(const Key& key, ByteView tag);

}  // namespace kavex::core
