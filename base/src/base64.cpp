#include "kavex_base/base64.hpp"

namespace kavex {
namespace {

class Alphabet {
public:
    explicit constexpr Alphabet(std::string_view symbols) : symbols_(symbols) {
        values_.fill(not_a_symbol);
        for (std::uint8_t value = 0; const char symbol : symbols) values_[symbol] = value++;
    }

    [[nodiscard]] std::string encode(ByteView bytes) const {
        std::string text;
        text.reserve((4 * bytes.size() + 2) / 3 + 2);
        unsigned pending = 0;
        int bits = 0;
        for (const std::byte byte : bytes) {
            pending = pending << 8 | std::to_integer<unsigned>(byte);
            for (bits += 8; bits >= 6; bits -= 6) text += symbols_[pending >> (bits - 6) & 0x3F];
        }
        if (bits > 0) text += symbols_[pending << (6 - bits) & 0x3F];
        return text;
    }

    [[nodiscard]] std::optional<Bytes> decode(std::string_view text) const {
        Bytes bytes;
        bytes.reserve(3 * text.size() / 4);
        unsigned pending = 0;
        int bits = 0;
        for (const char symbol : text) {
            const std::uint8_t value = values_[static_cast<unsigned char>(symbol)];
            if (value == not_a_symbol) return std::nullopt;
            pending = pending << 6 | value;
            bits += 6;
            if (bits < 8) continue;
            bits -= 8;
            bytes.push_back(static_cast<std::byte>(pending >> bits));
            pending &= (1U << bits) - 1;
        }
        const bool lone_symbol = bits == 6;
        if (lone_symbol || pending != 0) return std::nullopt;
        return bytes;
    }

private:
    static constexpr std::uint8_t not_a_symbol = 0xFF;

    std::string_view symbols_;
    std::array<std::uint8_t, 256> values_{};
};

constexpr Alphabet url_safe{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"};
constexpr Alphabet standard{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"};

}  // namespace

std::string b64(ByteView bytes) {
    return url_safe.encode(bytes);
}

std::optional<Bytes> unb64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return url_safe.decode(text);
}

std::string b64_standard(ByteView bytes) {
    std::string text = standard.encode(bytes);
    while (text.size() % 4 != 0) text += '=';
    return text;
}

std::optional<Bytes> unb64_standard(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);
    return standard.decode(text);
}

}  // namespace kavex
