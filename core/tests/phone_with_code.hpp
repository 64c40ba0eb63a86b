/*
 * Does the phone's whole part in pairing by code within one constructor, from the code and the
 * desktop's share. What it leaves behind is its share, the proof it expects and the sealed offer.
 */
#pragma once

#include "kavex_core/cipher.hpp"
#include "kavex_core/pair_code.hpp"

#include "../src/elligator.hpp"

namespace kavex::core {

/// The phone's half of the exchange for a typed code.
struct PhoneWithCode {
    Key share;
    Digest expected_proof;
    Bytes answer;

    PhoneWithCode(std::string_view shown, const Key& desktop_share, std::string_view offer = "offer") {
        using pair_code::lv;
        const auto hash = sha512(
            lv({bytes_of("CPace255"), bytes_of(shown), Bytes(109), bytes_of("kavex-code-pair-v1lan"), {}}));
        const Key scalar = random<32>();
        share = *x25519(scalar, elligator::map(slice<32>(hash)));
        const auto isk = sha512(concat({lv({bytes_of("CPace255_ISK"), {}, *x25519(scalar, desktop_share)}),
                                        lv({desktop_share, {}}), lv({share, {}})}));
        const Bytes keys = hkdf(isk, bytes_of("kavex-code-salt-1"), bytes_of("kavex-code-key"), 64);
        expected_proof = hmac(slice<32>(keys), {*unhex("20"), desktop_share, Bytes(1)});
        answer = Cipher{Algorithm::Aes256Gcm, slice<32>(keys, 32)}.seal({}, bytes_of(offer),
                                                                        bytes_of("kavex-code-offer-aad"));
    }
};

}  // namespace kavex::core
