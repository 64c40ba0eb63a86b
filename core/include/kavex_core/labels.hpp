#pragma once

#include <string_view>

#include "kavex_base/bytes.hpp"

/// The fixed texts that keep each derived key and MAC to its one purpose. The phone uses the same ones.
namespace kavex::core::labels {

/// The text's bytes without a closing NUL. A text of another length does not compile.
template <std::size_t size>
consteval ByteArray<size> label(const char (&text)[size + 1]) {
    ByteArray<size> bytes;
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::byte>(text[i]);
    return bytes;
}

inline constexpr auto key_id = label<12>("kavex-key-id");
inline constexpr auto session_info = label<9>("kavex-ses");
inline constexpr auto confirmation = label<6>("kvx-ok");

inline constexpr auto lan_pair = label<17>("kavex-lan-pair-v1");
inline constexpr auto adv_key = label<12>("kavex-adv-v1");
inline constexpr auto adv_tag = label<3>("tag");

inline constexpr auto server_proof = label<1>("S");
inline constexpr auto client_proof = label<1>("C");
inline constexpr auto client_to_server = label<3>("c2s");
inline constexpr auto server_to_client = label<3>("s2c");

inline constexpr auto code_channel = label<18>("kavex-code-pair-v1");
inline constexpr auto code_over_lan = label<3>("lan");
inline constexpr auto code_over_ble = label<3>("ble");
inline constexpr auto code_salt = label<17>("kavex-code-salt-1");
inline constexpr auto code_info = label<14>("kavex-code-key");
inline constexpr auto code_offer = label<20>("kavex-code-offer-aad");

inline constexpr auto probe = label<12>("kavex-probe1");
inline constexpr auto reply = label<12>("kavex-reply1");

inline constexpr auto relay_room = label<14>("kavex-room-v01");
inline constexpr auto relay_auth = label<19>("kavex-relay-auth-v1");

}  // namespace kavex::core::labels
