/*
 * Finds a packed file by its path, decompresses it with Brotli and wraps it in a web response with
 * a content type. HTML responses also get a policy that is built from the whole asset list. An
 * unknown path and a stream that does not unpack both end as no response.
 */
#include "assets.hpp"

#include <algorithm>
#include <cstdint>

#include <brotli/decode.h>
#include <fmt/core.h>

#include "kavex_base/base64.hpp"
#include "kavex_base/owned.hpp"

namespace kavex::desktop {
namespace {

std::optional<std::string> decompress(std::string_view stream) {
    const Owned<BrotliDecoderState, BrotliDecoderDestroyInstance> decoder{
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    const std::uint8_t* input = c_bytes(bytes_of(stream));
    std::size_t input_left = stream.size();

    std::string plain;
    // Preset so that the loop runs at least once. It goes on while the decoder holds output, and
    // ends on success, on an error or when the input stops too early.
    auto result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || BrotliDecoderHasMoreOutput(decoder.get())) {
        std::size_t size = 0;  // we give it no buffer, and take from its own
        result = BrotliDecoderDecompressStream(decoder.get(), &input_left, &input, &size, nullptr, nullptr);
        // These bytes belong to the decoder and last only until its next call, so they are copied
        // at once.
        const std::uint8_t* output = BrotliDecoderTakeOutput(decoder.get(), &size);
        plain += text_of(std::as_bytes(std::span{output, size}));
    }
    // A truncated stream ends as NEEDS_MORE_INPUT and is refused, even if part of it was unpacked.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return plain;
}

const char* content_type_of(std::string_view path) {
    if (path.ends_with(".html")) return "text/html";
    if (path.ends_with(".js")) return "text/javascript";
    if (path.ends_with(".css")) return "text/css";
    if (path.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

/// The pages show what strangers write. Should that ever slip into their mark-up, it can neither run
/// nor call home.
std::string security_policy(std::span<const Asset> assets) {
    std::string policy = fmt::format(
        "default-src 'self'; img-src 'self' data: {}: {}:; style-src 'self' 'unsafe-inline'; "
        "connect-src 'self'; script-src 'self'",
        photo_scheme, thumb_scheme);
    for (const Asset& asset : assets) {
        // The policy syntax wants Base64 over the raw digest, hence the step back from hex.
        if (asset.path.ends_with(".js"))
            policy += fmt::format(" 'sha256-{}'", b64_standard(*unhex(asset.sha256)));
    }
    return policy;
}

}  // namespace

std::optional<WebResponse> serve_asset(std::span<const Asset> assets, std::string_view path) {
    const auto asset = std::ranges::find(assets, path, &Asset::path);
    auto body = asset == assets.end() ? std::nullopt : decompress(asset->content);
    if (!body) return std::nullopt;

    WebResponse response{.content_type = content_type_of(path), .body = std::move(*body)};
    if (path.ends_with(".html"))
        response.headers.push_back({"content-security-policy", security_policy(assets)});
    return response;
}

}  // namespace kavex::desktop
