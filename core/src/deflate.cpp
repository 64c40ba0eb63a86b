/*
 * Compresses and expands whole messages as raw DEFLATE data with zlib. deflate does it in one
 * call, into a buffer sized for the worst case. inflate cannot know the size ahead, so it collects
 * chunks up to a limit.
 */
#define ZLIB_CONST
#include <zlib.h>

#include "kavex_base/fatal.hpp"
#include "kavex_base/owned.hpp"
#include "kavex_core/wire.hpp"

namespace kavex::core {
namespace {

constexpr int level = 6;
constexpr int raw_window = -MAX_WBITS;  // negative: no header and no checksum
constexpr int memory_level = 8;
// DEFLATE can expand about a thousandfold, so some 16 KiB of input could already reach this limit.
constexpr std::size_t max_inflated = 16_MiB;

z_stream stream_over(ByteView input) {
    return {.next_in = c_bytes(input), .avail_in = static_cast<uInt>(input.size())};
}

void write_into(z_stream& stream, std::span<std::byte> output) {
    stream.next_out = c_buffer(output);
    stream.avail_out = static_cast<uInt>(output.size());
}

}  // namespace

Bytes deflate(ByteView plain) {
    z_stream stream = stream_over(plain);
    ensure(deflateInit2(&stream, level, Z_DEFLATED, raw_window, memory_level, Z_DEFAULT_STRATEGY) == Z_OK,
           "deflate starts");
    const Owned<z_stream, deflateEnd> owner{&stream};

    // The bound depends on the stream's settings, so it can be asked for only after deflateInit2.
    Bytes deflated(deflateBound(&stream, plain.size()));
    write_into(stream, deflated);
    ensure(::deflate(&stream, Z_FINISH) == Z_STREAM_END, "deflate fits its bound");
    deflated.resize(stream.total_out);
    return deflated;
}

std::optional<Bytes> inflate(ByteView deflated) {
    z_stream stream = stream_over(deflated);
    ensure(inflateInit2(&stream, raw_window) == Z_OK, "inflate starts");
    const Owned<z_stream, inflateEnd> owner{&stream};

    Bytes plain;
    Bytes chunk(64_KiB);
    for (int status = Z_OK; status != Z_STREAM_END;) {
        write_into(stream, chunk);
        status = ::inflate(&stream, Z_NO_FLUSH);
        // Input that stops before the end of its stream gives Z_BUF_ERROR once no progress is
        // possible, so a truncated message fails here instead of looping forever.
        if ((status != Z_OK && status != Z_STREAM_END) || stream.total_out > max_inflated)
            return std::nullopt;
        append(plain, std::span{chunk}.first(chunk.size() - stream.avail_out));
    }
    return plain;
}

}  // namespace kavex::core
