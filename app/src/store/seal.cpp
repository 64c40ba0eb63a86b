/*
 * Builds and takes apart the sealed content, in which the magic and the nonce stand readable
 * before the encrypted text. Both directions use the same offsets and hand the magic to the cipher
 * as well, so a change to one needs the same change in the other.
 */
#include "store/seal.hpp"

#include "kavex_core/cipher.hpp"

namespace kavex::app {

namespace {

constexpr std::size_t nonce_size = sizeof(core::Nonce);
constexpr std::size_t header_size = seal_magic.size() + nonce_size;

}  // namespace

Bytes seal(const StateKey& key, std::string_view text) {
    const auto nonce = core::random<nonce_size>();
    // The zero bytes at the end make room for the tag, as the sealing happens in place.
    Bytes content = concat({bytes_of(seal_magic), nonce, bytes_of(text), ByteArray<core::tag_size>{}});
    core::Cipher{core::Algorithm::Aes256Gcm, key}.seal_in_place(
        nonce, std::span{content}.subspan(header_size), bytes_of(seal_magic));
    return content;
}

std::optional<std::string> unseal(const StateKey& key, std::string_view content) {
    // The slices below need a whole header. A content of exactly this size holds an empty text.
    if (content.size() < header_size + core::tag_size) return std::nullopt;
    const auto nonce = slice<nonce_size>(bytes_of(content), seal_magic.size());
    const auto text = core::Cipher{core::Algorithm::Aes256Gcm, key}.open(
        nonce, bytes_of(content.substr(header_size)), bytes_of(seal_magic));
    if (!text) return std::nullopt;
    return std::string{text_of(*text)};
}

}  // namespace kavex::app
