/*
 * Reads the offer in a pairing QR code and builds the messages that answer it, and derives the key
 * by which a paired phone is later recognised. The secret from the code keys a MAC over both
 * public keys, so the phone can tell that the sender has read its code. After pairing, the
 * long-term keys take over: adv_key() gives a key known to both ends, and is_our_adv_tag() tests
 * the tags a phone announces against it.
 */
#include "kavex_core/pair.hpp"

#include "kavex_base/text.hpp"
#include "kavex_core/labels.hpp"
#include "kavex_core/network.hpp"

namespace kavex::core {
namespace {

constexpr std::size_t max_addresses = 4;

// Bad base64 becomes empty bytes, which then fail the checks on the point and the length.
std::optional<Offer> read_keys(std::string_view public_key, std::string_view secret) {
    const auto phone_pub = decode_pub(unb64(public_key).value_or(Bytes{}));
    const auto secret_bytes = to_array<sizeof(Offer::secret)>(unb64(secret).value_or(Bytes{}));
    if (!phone_pub || !secret_bytes) return std::nullopt;
    return Offer{.phone_pub = *phone_pub, .secret = *secret_bytes};
}

/// One address outside the private ranges refuses them all: a QR code must not send us to the internet.
std::optional<std::vector<std::string>> read_addresses(std::string_view list) {
    std::vector<std::string> addresses;
    for (const std::string_view item : split(list, ',')) {
        const std::string_view address = trim(item);
        if (address.empty()) continue;
        if (!is_private_ipv4(address)) return std::nullopt;
        // Extra and repeated addresses are dropped silently, but only after the check above, so a
        // fifth address outside the private ranges still refuses the list.
        if (addresses.size() < max_addresses && std::ranges::count(addresses, address) == 0) {
            addresses.emplace_back(address);
        }
    }
    return addresses;
}

}  // namespace

// Takes "bridgepair:v1:key:secret" or "bridgepair:lan1:key:secret:port:addresses", with the
// addresses parted by commas.
std::optional<Offer> parse_qr(std::string_view text) {
    const auto fields = split(trim(text), ':');
    const bool plain = fields.size() == 4 && fields[1] == "v1";
    const bool with_place = fields.size() == 6 && fields[1] == "lan1";
    if (fields[0] != "bridgepair" || (!plain && !with_place)) return std::nullopt;

    auto offer = read_keys(fields[2], fields[3]);
    if (!offer || plain) return offer;

    const auto port = parse_number<std::uint16_t>(fields[4]);
    auto addresses = read_addresses(fields[5]);
    if (!port || !addresses) return std::nullopt;
    // Port 0 stands for no port and leaves the field unset, whereas an unreadable port refuses the
    // code. An empty address list is accepted.
    if (*port != 0) offer->port = port;
    offer->ips = std::move(*addresses);
    return offer;
}

Json pair_message(const KeyPair& own, const Offer& offer) {
    const PublicKey own_pub = own.public_bytes();
    return {
        {"t", "pair"}, {"pub", b64(own_pub)}, {"mac", b64(hmac(offer.secret, {own_pub, offer.phone_pub}))}};
}

Json pair_message_multi(const KeyPair& own, const Offer& offer, std::string_view kind, bool replace) {
    Json message = pair_message(own, offer);
    message.set("mp", 1).set("kind", kind);
    if (replace) message.set("replace", 1);
    return message;
}

// Here the MAC also covers the replace flag and the kind, so neither can be altered on the way.
// The flag goes in as a byte of 0 or 1 even when the message has no "replace" field, and the phone
// must hash the parts in the same order.
Json lan_pair_message(const KeyPair& own, const Offer& offer, std::string_view kind, bool replace) {
    const ByteArray<1> replace_flag{static_cast<std::byte>(replace)};
    const Digest mac = hmac(
        offer.secret, {labels::lan_pair, own.public_bytes(), offer.phone_pub, replace_flag, bytes_of(kind)});
    // Takes the place of the MAC that pair_message() has set.
    return pair_message_multi(own, offer, kind, replace).set("mac", b64(mac));
}

std::optional<Key> adv_key(const KeyPair& own, ByteView phone_pub) {
    const auto secret = own.ecdh(phone_pub);
    if (!secret) return std::nullopt;
    return hmac(*secret, labels::adv_key);
}

// A tag is a salt of two bytes and the first four of its HMAC, so one key can show itself under
// many different tags. The length is tested first because first() and last() need that many bytes.
bool is_our_adv_tag(const Key& key, ByteView tag) {
    if (tag.size() != adv_tag_size) return false;
    const ByteView salt = tag.first(2);
    return ct_eq(tag.last(4), slice<4>(hmac(key, {labels::adv_tag, salt})));
}

}  // namespace kavex::core
