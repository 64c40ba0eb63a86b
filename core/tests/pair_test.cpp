/*
 * Tests pairing by QR code: reading the offer from text or from a picture, answering it with a
 * signed message, and knowing the phone again later by its tag. The fixture holds the key pairs of
 * both sides, so the phone's part can be worked out here and compared. Its members are initialized
 * in the order they are declared, and each of the last two needs the one before, so that order has
 * to stay.
 */
#include "kavex_core/pair.hpp"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "kavex_base/fd.hpp"
#include "kavex_core/qr_image.hpp"

namespace kavex::core {
namespace {

using testing::ElementsAre;

struct Pairing : testing::Test {
    KeyPair desktop = KeyPair::generate();
    KeyPair phone = KeyPair::generate();
    Offer offer{.phone_pub = phone.public_bytes(), .secret = random<16>()};
    std::string keys = b64(offer.phone_pub) + ":" + b64(offer.secret);
};

TEST_F(Pairing, AnOfferIsReadInBothForms) {
    EXPECT_EQ(parse_qr(" bridgepair:v1:" + keys + "\n"), offer);
    // Port 0 and an empty list mean that no place is given, so the longer form equals the short
    // one.
    EXPECT_EQ(parse_qr("bridgepair:lan1:" + keys + ":0:"), offer);

    const auto placed = parse_qr("bridgepair:lan1:" + keys +
                                 ":+47821:10.0.0.1, 10.0.0.2,,10.0.0.1,172.16.0.3,192.168.0.4,10.0.0.5");
    EXPECT_EQ(placed->port, 47821);
    EXPECT_THAT(placed->ips, ElementsAre("10.0.0.1", "10.0.0.2", "172.16.0.3", "192.168.0.4"));
}

TEST_F(Pairing, AnyDeviationIsNoOffer) {
    for (const char* form :
         {"", "BRIDGEPAIR:v1:{0}", "bridgepair: v1:{0}", "bridgepair:lan1:{0}",
          "bridgepair:v1:{0}:1:", "bridgepair:v1:{0}AA", "bridgepair:v1:{1}:", "bridgepair:v1:{2}:{2}",
          "bridgepair:lan1:{0}::", "bridgepair:lan1:{0}:65536:", "bridgepair:lan1:{0}:1:fe80::1",
          "bridgepair:lan1:{0}:1:10.0.0.1,10.0.0.2,10.0.0.3,10.0.0.4,172.32.0.1"}) {
        // The patterns take {0} for both keys, {1} for the public key and {2} for the secret. They
        // come from a list, hence fmt::runtime.
        EXPECT_FALSE(parse_qr(fmt::format(fmt::runtime(form), keys, b64(offer.phone_pub), b64(offer.secret))))
            << form;
    }
}

TEST_F(Pairing, OnlyTheLocalNetworkProofCoversKindAndReplace) {
    // The desktop's key comes first; the MAC depends on this order.
    const Bytes both_keys = concat({desktop.public_bytes(), offer.phone_pub});
    const Json expected{{"t", "pair"},
                        {"pub", b64(desktop.public_bytes())},
                        {"mp", 1},
                        {"kind", "mac"},
                        {"mac", b64(hmac(offer.secret, both_keys))}};
    EXPECT_EQ(pair_message_multi(desktop, offer, "mac", false), expected);

    // The MAC covers a label, both keys, a byte for replace and the kind, so none of them can be
    // changed on the way. The message above leaves its kind outside the MAC.
    const Digest bound = hmac(offer.secret, {bytes_of("kavex-lan-pair-v1"), both_keys, bytes_of("\1mac")});
    EXPECT_EQ(lan_pair_message(desktop, offer, "mac", true),
              Json(expected).set("replace", 1).set("mac", b64(bound)));
}

TEST_F(Pairing, ThePairedPhoneIsKnownByItsTag) {
    // Each side combines its own private key with the other's public key, so the phone's key made
    // here must equal the one from adv_key.
    const Key phones_key = hmac(*phone.ecdh(desktop.public_bytes()), bytes_of("kavex-adv-v1"));
    // A tag is two free bytes and the first four bytes of a MAC over "tag" and those two. It can
    // change from time to time and still be recognized by the key.
    Bytes tag = concat({bytes_of("xy"), slice<4>(hmac(phones_key, bytes_of("tagxy")))});
    const Key key = *adv_key(desktop, offer.phone_pub);
    EXPECT_TRUE(is_our_adv_tag(key, tag));
    // Five of the six bytes are right, but a shortened tag must not pass.
    EXPECT_FALSE(is_our_adv_tag(key, std::span{tag}.first(5)));
    tag.back() ^= std::byte{1};
    EXPECT_FALSE(is_our_adv_tag(key, tag));
}

Bytes picture(std::string_view name) {
    return to_bytes(bytes_of(read_file(std::filesystem::path{PICTURES} / name).value()));
}

TEST(QrImage, AnOfferIsFoundInEachFormat) {
    for (const char* name : {"tilted_screenshot.jpg", "transparent.png", "transparent.webp"}) {
        const auto offer = offer_from_image(picture(name));
        ASSERT_TRUE(offer) << name;
        EXPECT_THAT(offer->ips, ElementsAre("192.168.1.23"));
    }
    // The screenshot also holds a code that is no offer, so the search must go on past such a
    // code.
    EXPECT_THAT(texts_in_image(picture("tilted_screenshot.jpg")),
                testing::Contains("https://example.org/menu"));
}

TEST(QrImage, WhatIsNoPictureGivesNothing) {
    for (const char* name : {"tilted_screenshot.jpg", "transparent.png", "transparent.webp"}) {
        // The first 200 bytes keep the start of the file, so this is a picture that breaks off and
        // not mere noise.
        EXPECT_FALSE(offer_from_image(slice<200>(picture(name)))) << name;
    }
    EXPECT_FALSE(offer_from_image({}));
    EXPECT_FALSE(offer_from_image(bytes_of("bridgepair:v1:")));
    // A terabyte of pixels: taking the memory would end the process.
    EXPECT_FALSE(offer_from_image(picture("claims_to_be_huge.png")));
}

}  // namespace
}  // namespace kavex::core
