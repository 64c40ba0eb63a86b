#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

struct Ipv4 {
    std::uint32_t bits = 0;  ///< In host order: 10.0.0.1 is 0x0A000001.

    /// Exactly four decimal numbers, with no white space and no leading zeros.
    [[nodiscard]] static std::optional<Ipv4> parse(std::string_view text);

    [[nodiscard]] std::string text() const;

    auto operator<=>(const Ipv4&) const = default;
};

}  // namespace kavex
