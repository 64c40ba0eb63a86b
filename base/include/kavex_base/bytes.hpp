#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavex {

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;
template <std::size_t size>
using ByteArray = std::array<std::byte, size>;

constexpr std::size_t operator""_KiB(unsigned long long count) {
    return count << 10;
}

constexpr std::size_t operator""_MiB(unsigned long long count) {
    return count << 20;
}

/// The same memory, seen as bytes.
inline ByteView bytes_of(std::string_view text) {
    return std::as_bytes(std::span{text});
}

/// The same memory, seen as characters. It need not be UTF-8.
inline std::string_view text_of(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The same memory, as C libraries want it.
inline const unsigned char* c_bytes(ByteView bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

inline unsigned char* c_buffer(std::span<std::byte> bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

inline Bytes to_bytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

/// Nothing unless there are exactly `size` bytes.
template <std::size_t size>
[[nodiscard]] std::optional<ByteArray<size>> to_array(ByteView bytes) {
    if (bytes.size() != size) return std::nullopt;
    ByteArray<size> array;
    std::ranges::copy(bytes, array.begin());
    return array;
}

/// A copy of the `size` bytes at `offset`, which must be there.
template <std::size_t size>
ByteArray<size> slice(ByteView bytes, std::size_t offset = 0) {
    return *to_array<size>(bytes.subspan(offset, size));
}

inline void append(Bytes& bytes, ByteView more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

Bytes concat(std::initializer_list<ByteView> pieces);

template <std::unsigned_integral T>
constexpr ByteArray<sizeof(T)> little_endian(T value) {
    ByteArray<sizeof(T)> bytes;
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i));
    return bytes;
}

template <std::unsigned_integral T>
constexpr ByteArray<sizeof(T)> big_endian(T value) {
    auto bytes = little_endian(value);
    std::ranges::reverse(bytes);
    return bytes;
}

/// The number at `offset`, which must be there whole.
template <std::unsigned_integral T>
T read_big_endian(ByteView bytes, std::size_t offset = 0) {
    T value = 0;
    for (const std::byte byte : bytes.subspan(offset, sizeof(T))) {
        value = static_cast<T>(value << 8 | std::to_integer<T>(byte));
    }
    return value;
}

template <std::unsigned_integral T>
T read_little_endian(ByteView bytes, std::size_t offset = 0) {
    auto reversed = slice<sizeof(T)>(bytes, offset);
    std::ranges::reverse(reversed);
    return read_big_endian<T>(reversed);
}

/// Two lower-case digits a byte.
std::string hex(ByteView bytes);

/// Reads pairs of digits of either case.
[[nodiscard]] std::optional<Bytes> unhex(std::string_view text);

}  // namespace kavex
