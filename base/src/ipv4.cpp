#include "kavex_base/ipv4.hpp"

#include <arpa/inet.h>
#include <fmt/core.h>

namespace kavex {

std::optional<Ipv4> Ipv4::parse(std::string_view text) {
    in_addr address{};
    if (text.contains('\0') || inet_pton(AF_INET, std::string{text}.c_str(), &address) != 1)
        return std::nullopt;
    return Ipv4{ntohl(address.s_addr)};
}

std::string Ipv4::text() const {
    return fmt::format("{}.{}.{}.{}", bits >> 24, bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF);
}

}  // namespace kavex
