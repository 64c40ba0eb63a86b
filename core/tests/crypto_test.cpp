/*
 * Holds the hashes, key derivation, key agreement and ciphers to published test vectors, and then
 * to the inputs they have to refuse. The vectors pin the exact bytes, which two ends that merely
 * agree with each other would not. The refusals matter because keys, points and sealed messages
 * are taken as plain byte strings, so length, range and form must be checked when they are read.
 */
#include "kavex_core/crypto.hpp"

#include <gtest/gtest.h>

#include "kavex_core/cipher.hpp"

namespace kavex::core {
namespace {

// Expects 64 valid hex digits, since the result of unhex is used without a check.
Key key_of(std::string_view digits) {
    return slice<32>(*unhex(digits));
}

TEST(Crypto, HkdfMatchesRfc5869) {
    const Bytes material(22, std::byte{0x0b});
    // 42 bytes are more than one SHA-256 output of 32, so the expansion has to run a second round
    // and cut it off after 10 bytes.
    EXPECT_EQ(hex(hkdf(material, *unhex("000102030405060708090a0b0c"), *unhex("f0f1f2f3f4f5f6f7f8f9"), 42)),
              "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
    EXPECT_EQ(hex(hkdf(material, {}, {}, 42)),
              "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
}

TEST(Crypto, HmacMatchesRfc4231) {
    // The message is handed over in two pieces, and the result must be that of the joined text.
    EXPECT_EQ(hex(hmac(bytes_of("Jefe"), {bytes_of("what do ya want "), bytes_of("for nothing?")})),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key of 131 bytes is longer than the 64-byte block of SHA-256, so HMAC has to hash it
    // first.
    EXPECT_EQ(hex(hmac(Bytes(131, std::byte{0xaa}),
                       bytes_of("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Crypto, Sha256TakesPiecesAndStartsOver) {
    Sha256 hash;
    // The second round uses the same object and expects the same digest, so finish must leave the
    // hash as if new.
    for (int round = 0; round < 2; ++round) {
        hash.update(bytes_of("a"));
        hash.update(bytes_of("bc"));
        EXPECT_EQ(hex(hash.finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    }
}

TEST(Crypto, X25519MatchesRfc7748AndRefusesAZeroResult) {
    const Key scalar = key_of("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4");
    EXPECT_EQ(
        hex(*x25519(scalar, key_of("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c"))),
        "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552");
    EXPECT_FALSE(x25519(scalar, Key{}));
}

TEST(KeyPair, MatchesRfc5903) {
    const auto i =
        *KeyPair::from_private(key_of("c88f01f510d9ac3f70a292daa2316de544e9aab8afe84049c62a9c57862d1433"));
    const auto r =
        *KeyPair::from_private(key_of("c6ef9c5d78ae012a011164acb397ce2088685d8f06bf9be0b283ab46476bee53"));
    // The public key is 65 bytes: the prefix 04, then X and Y with 32 bytes each. The shared
    // secret below is the X coordinate alone.
    EXPECT_EQ(hex(i.public_bytes()),
              "04dad0b65394221cf9b051e1feca5787d098dfe637fc90b9ef945d0c3772581180"
              "5271a0461cdb8252d61f1c456fa3e59ab1f45b33accf5f58389e0577b8990bb3");
    EXPECT_EQ(hex(*i.ecdh(r.public_bytes())),
              "d6840f6b42f6edafd13116e0e12565202fef8e9ece7dce03812464d04b9442de");
    EXPECT_EQ(r.ecdh(i.public_bytes()), i.ecdh(r.public_bytes()));
}

TEST(KeyPair, TakesOnlyScalarsBelowTheOrder) {
    const Bytes order = *unhex("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
    // Zero and the order itself lie just outside the valid range, which runs from 1 to the order
    // less one. The other two fail by their length, 23 and 33 bytes.
    for (const Bytes& bad : {Bytes(32), order, Bytes(23, std::byte{1}), Bytes(33, std::byte{1})}) {
        EXPECT_FALSE(KeyPair::from_private(bad)) << hex(bad);
    }
    // A scalar of 31 bytes is taken as a number whose leading zero was dropped, and comes back
    // padded to 32.
    const Bytes short_form(31, std::byte{7});
    EXPECT_EQ(hex(KeyPair::from_private(short_form)->private_bytes()), "00" + hex(short_form));
}

TEST(KeyPair, TakesOnlyUncompressedPointsOnTheCurve) {
    const auto own = KeyPair::generate();
    const PublicKey good = own.public_bytes();
    // The parity of Y goes into the prefixes of the compressed and hybrid forms. With the right
    // parity those encodings describe the very same point, so it is their form that gets them
    // refused.
    const auto parity = std::to_integer<int>(good.back()) & 1;
    const auto with_prefix = [&](int prefix, std::size_t size) {
        Bytes bytes = to_bytes(std::span{good}.first(size));
        bytes.front() = static_cast<std::byte>(prefix);
        return bytes;
    };
    Bytes off_curve = to_bytes(good);
    off_curve.back() ^= std::byte{1};

    EXPECT_EQ(decode_pub(good), good);
    for (const Bytes& bad :
         {Bytes{}, off_curve, with_prefix(4, 64), with_prefix(2 + parity, 33), with_prefix(6 + parity, 65)}) {
        // Both ways in are tried, because a check in decode_pub alone would not cover a point
        // given straight to ecdh.
        EXPECT_FALSE(decode_pub(bad) || own.ecdh(bad)) << hex(bad);
    }
}

TEST(Cipher, MatchesTheGcmTestVector) {
    EXPECT_EQ(hex(gcm_seal(Key{}, 0, 0, Bytes(16))),
              "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
    // The channel number fills the first byte of the nonce and the counter stands big-endian at
    // the end, with zeros between.
    EXPECT_EQ(hex(counter_nonce(3, 0x0102)), "030000000000000000000102");
}

TEST(Cipher, OpensNothingButWhatWasSealed) {
    for (const Algorithm algorithm : {Algorithm::Aes256Gcm, Algorithm::ChaCha20Poly1305}) {
        Cipher cipher{algorithm, random<32>()};
        const Nonce nonce = counter_nonce(1, 1);
        const Bytes sealed = cipher.seal(nonce, bytes_of("hello"), bytes_of("context"));
        // The nonce, the context and the tag each have to match: here the channel differs, then
        // the context is missing, then 15 bytes are too few even for the 16-byte tag.
        EXPECT_FALSE(cipher.open(counter_nonce(2, 1), sealed, bytes_of("context")));
        EXPECT_FALSE(cipher.open(nonce, sealed));
        EXPECT_FALSE(cipher.open(nonce, Bytes(15)));
        EXPECT_EQ(cipher.open(nonce, sealed, bytes_of("context")), to_bytes(bytes_of("hello")));
        // An empty message seals to a bare tag and must open as empty bytes, which is not the same
        // as a refusal.
        EXPECT_EQ(cipher.open(nonce, cipher.seal(nonce, {})), Bytes{});
    }
}

}  // namespace
}  // namespace kavex::core
