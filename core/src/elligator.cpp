#include "elligator.hpp"

#include <cstdint>

namespace kavex::core::elligator {
namespace {

constexpr std::size_t limbs = 16;
constexpr int limb_bits = 16;
constexpr std::int64_t limb_mask = 0xFFFF;

/// A number modulo p = 2^255 - 19, least significant limb first. Between carries a limb may be negative
/// or overfull.
using Element = std::array<std::int64_t, limbs>;

constexpr std::int64_t wrap = 38;  // 2^256 modulo p

constexpr Element with_ends(std::int64_t lowest, std::int64_t highest) {
    Element element;
    element.fill(limb_mask);
    element.front() = lowest;
    element.back() = highest;
    return element;
}

constexpr Element zero{};
constexpr Element one{1};
constexpr Element montgomery_a{486662 & limb_mask, 486662 >> limb_bits};
constexpr Element p = with_ends(0xFFED, 0x7FFF);
constexpr Element inverse_exponent = with_ends(0xFFEB, 0x7FFF);   // p - 2
constexpr Element legendre_exponent = with_ends(0xFFF6, 0x3FFF);  // (p - 1) / 2

Element add(Element a, const Element& b) {
    for (std::size_t i = 0; i < limbs; ++i) a[i] += b[i];
    return a;
}

Element sub(Element a, const Element& b) {
    for (std::size_t i = 0; i < limbs; ++i) a[i] -= b[i];
    return a;
}

/// Brings every limb into range, and gives what ran over the top: negative for a negative number.
std::int64_t ripple(Element& a) {
    std::int64_t over = 0;
    for (std::int64_t& limb : a) {
        limb += over;
        over = limb >> limb_bits;
        limb &= limb_mask;
    }
    return over;
}

void carry(Element& a) {
    const std::int64_t over = ripple(a);
    a.front() += wrap * over;
}

Element mul(const Element& a, const Element& b) {
    std::array<std::int64_t, 2 * limbs> wide{};
    for (std::size_t i = 0; i < limbs; ++i) {
        for (std::size_t j = 0; j < limbs; ++j) wide[i + j] += a[i] * b[j];
    }
    Element product;
    for (std::size_t i = 0; i < limbs; ++i) product[i] = wide[i] + wrap * wide[i + limbs];
    carry(product);
    carry(product);
    return product;
}

/// Branches on the exponent only, which is public.
Element power(const Element& base, const Element& exponent) {
    Element result = one;
    for (int bit = 254; bit >= 0; --bit) {
        result = mul(result, result);
        if (exponent[bit / limb_bits] >> (bit % limb_bits) & 1) result = mul(result, base);
    }
    return result;
}

/// `mask` is all ones for `a`, and zero for `b`.
Element choose(std::int64_t mask, Element a, const Element& b) {
    for (std::size_t i = 0; i < limbs; ++i) a[i] = (a[i] & mask) | (b[i] & ~mask);
    return a;
}

/// The one form that lies below p.
Element reduce(Element a) {
    for (int round = 0; round < 3; ++round) carry(a);
    for (int round = 0; round < 2; ++round) {
        Element less = sub(a, p);
        const std::int64_t negative = ripple(less);
        a = choose(negative, a, less);
    }
    return a;
}

/// All ones if `a` is 1, else zero.
std::int64_t mask_if_one(const Element& a) {
    std::int64_t bits = 0;
    for (const std::int64_t limb : reduce(sub(a, one))) bits |= limb;
    return (bits - 1) >> 63;
}

Element read(const Key& bytes) {
    Element a;
    for (std::size_t i = 0; i < limbs; ++i) a[i] = read_little_endian<std::uint16_t>(bytes, 2 * i);
    a.back() &= p.back();
    return a;
}

Key write(const Element& a) {
    Key bytes;
    auto* next = bytes.begin();
    for (const std::int64_t limb : reduce(a)) {
        next = std::ranges::copy(little_endian(static_cast<std::uint16_t>(limb)), next).out;
    }
    return bytes;
}

}  // namespace

Key map(const Key& hash) {
    const Element u = read(hash);
    const Element minus_a = sub(zero, montgomery_a);

    // v = -A / (1 + 2u²)
    const Element u_squared = mul(u, u);
    const Element v = mul(minus_a, power(add(one, add(u_squared, u_squared)), inverse_exponent));

    // Either v or -v - A is on the curve: v is, if v³ + Av² + v is a square.
    const Element y_squared = mul(v, add(mul(v, add(v, montgomery_a)), one));
    return write(choose(mask_if_one(power(y_squared, legendre_exponent)), v, sub(minus_a, v)));
}

}  // namespace kavex::core::elligator
