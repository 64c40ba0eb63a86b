#pragma once

#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

/// Arithmetic for numbers that come from outside: a result that doesn't fit sticks at the limit.
namespace kavex {

template <std::integral T>
constexpr T saturating_add(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T saturating_sub(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <std::integral To, std::integral From>
constexpr To saturating_cast(From value) {
    if (std::in_range<To>(value)) return static_cast<To>(value);
    return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

}  // namespace kavex
