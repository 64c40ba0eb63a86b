#include <utility>

#include "kavex_base/fatal.hpp"
#include "kavex_base/saturating.hpp"
#include "kavex_base/text.hpp"
#include "kavex_core/cipher.hpp"
#include "kavex_core/labels.hpp"
#include "kavex_core/pair_code.hpp"

#include "elligator.hpp"

namespace kavex::core::pair_code {
namespace {

// From the CFRG's CPace draft. We use neither its session identifier nor its associated data.
constexpr auto domain = labels::label<8>("CPace255");
constexpr auto isk_domain = labels::label<12>("CPace255_ISK");
constexpr ByteView unused;
constexpr std::size_t sha512_block = 128;

/// The point that both sides multiply, which only those who know the code can compute.
Key generator(ByteView code, bool lan) {
    // The padding gives the code a hash block of its own.
    const Bytes padding(saturating_sub(sha512_block - 1, lv({domain, code}).size()));
    const Bytes channel = concat({labels::code_channel, lan ? labels::code_over_lan : labels::code_over_ble});
    return elligator::map(slice<32>(sha512(lv({domain, code, padding, channel, unused}))));
}

}  // namespace

Bytes lv(std::initializer_list<ByteView> items) {
    Bytes encoded;
    for (const ByteView item : items) {
        std::size_t length = item.size();
        for (; length >= 0x80; length >>= 7) encoded.push_back(static_cast<std::byte>(length | 0x80));
        encoded.push_back(static_cast<std::byte>(length));
        append(encoded, item);
    }
    return encoded;
}

Device::Device(std::string_view code, bool lan) {
    const auto share = x25519(scalar_, generator(bytes_of(code), lan));
    ensure(share.has_value(), "no code maps to a point of small order");
    share_ = *share;
}

std::optional<Digest> Device::proof(ByteView phone_share) {
    if (std::exchange(proved_, true)) return std::nullopt;
    const auto point = to_array<sizeof(Key)>(phone_share);
    const auto shared = point ? x25519(scalar_, *point) : std::nullopt;
    if (!shared) return std::nullopt;

    const auto isk = sha512(lv({isk_domain, unused, *shared, share_, unused, phone_share, unused}));
    const Bytes keys = hkdf(isk, labels::code_salt, labels::code_info, 2 * sizeof(Key));
    seal_key_ = slice<32>(keys, 32);
    return hmac(slice<32>(keys, 0), lv({share_, unused}));
}

std::optional<std::string> Device::open(ByteView sealed) const {
    if (!seal_key_) return std::nullopt;
    // A fixed nonce is safe here: the key comes from this one exchange and seals this one message.
    const auto offer = Cipher{Algorithm::Aes256Gcm, *seal_key_}.open(Nonce{}, sealed, labels::code_offer);
    if (!offer || !is_utf8(text_of(*offer))) return std::nullopt;
    return std::string{text_of(*offer)};
}

}  // namespace kavex::core::pair_code
