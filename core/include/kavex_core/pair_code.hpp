#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_core/crypto.hpp"

/// Pairing by the eight symbols that the phone shows: CPace over X25519, with the code as its password.
namespace kavex::core::pair_code {

/// What a typed text turned out to be.
struct Typed {
    enum class Kind { Empty, Short, Long, Char, Typo, Code };
    using enum Kind;

    Kind kind = Empty;
    std::string code;  ///< Eight upper-case symbols when the kind is `Code`.
};

/// Forgives case, blanks, dashes, and the full-width and Arabic forms that keyboards produce.
Typed read(std::string_view text);

/// Each item after its length in LEB128.
Bytes lv(std::initializer_list<ByteView> items);

/// Our side of the exchange with one phone: send `share`, then `proof`, then `open` the answer.
class Device {
public:
    Device(std::string_view code, bool lan);

    [[nodiscard]] const Key& share() const { return share_; }

    /// Answers only once, whatever the outcome, so that a phone gets one guess at the code.
    [[nodiscard]] std::optional<Digest> proof(ByteView phone_share);

    /// The phone's pairing offer, as the text of its QR code.
    [[nodiscard]] std::optional<std::string> open(ByteView sealed) const;

private:
    Key scalar_ = random<32>();
    Key share_;
    std::optional<Key> seal_key_;
    bool proved_ = false;
};

}  // namespace kavex::core::pair_code
