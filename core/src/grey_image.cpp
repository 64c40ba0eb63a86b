/*
 * Turns the bytes of a picture into one grey byte per pixel. The leading bytes choose the decoder;
 * each decoder reads the size from the header, has blank() check it and make a white buffer, and
 * only then decodes into it. The white start is part of the result for PNG, whose transparent
 * parts are laid over what the buffer holds. Library objects sit in Owned, so an early return
 * releases them too.
 */
#include "grey_image.hpp"

#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>

#include "kavex_base/owned.hpp"

namespace kavex::core {
namespace {

constexpr std::size_t max_memory = 512_MiB;
constexpr std::uint8_t white = 0xFF;

/// Nothing for a picture too large to decode: a file of a few bytes can claim any size. `cost` is the
/// bytes that decoding takes for each pixel.
std::optional<GreyImage> blank(std::uint32_t width, std::uint32_t height, std::size_t cost) {
    // Widened before multiplying, as two 32-bit sizes can overflow 32 bits.
    const std::size_t pixels = std::size_t{width} * height;
    // Dividing the limit avoids an overflow in pixels * cost. At 7 bytes a pixel, 512 MiB allow
    // 76,695,844 pixels.
    if (pixels == 0 || pixels > max_memory / cost) return std::nullopt;
    return GreyImage{static_cast<int>(width), static_cast<int>(height), std::vector(pixels, white)};
}

std::optional<GreyImage> decode_png(ByteView file) {
    png_image png{.version = PNG_IMAGE_VERSION};
    const Owned<png_image, png_image_free> owner{&png};
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return std::nullopt;

    // The cost comes from the file's own format, so this must run before the next line changes the
    // format to grey.
    auto image = blank(png.width, png.height, PNG_IMAGE_PIXEL_SIZE(png.format));
    png.format = PNG_FORMAT_GRAY;
    // Without a background colour, libpng blends transparency into the present contents of the
    // buffer, here white. A row stride of 0 means rows without padding.
    if (!image || !png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr))
        return std::nullopt;
    return image;
}

std::optional<GreyImage> decode_jpeg(ByteView file) {
    const Owned<void, tjDestroy> decoder{tjInitDecompress()};
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colour_space = 0;
    if (!decoder || tjDecompressHeader3(decoder.get(), c_bytes(file), file.size(), &width, &height,
                                        &subsampling, &colour_space) != 0) {
        return std::nullopt;
    }

    constexpr std::size_t cost = 1 + 3 * 2;  // a progressive file is held whole, as 16-bit coefficients
    auto image = blank(width, height, cost);
    if (!image) return std::nullopt;
    const bool decoded = tjDecompress2(decoder.get(), c_bytes(file), file.size(), image->pixels.data(), width,
                                       0, height, TJPF_GRAY, TJFLAG_LIMITSCANS) == 0;
    // A warning, as for data that ends early, still leaves a picture worth searching; other errors
    // do not.
    if (!decoded && tjGetErrorCode(decoder.get()) != TJERR_WARNING) return std::nullopt;
    return image;
}

std::optional<GreyImage> decode_webp(ByteView file) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(c_bytes(file), file.size(), &width, &height)) return std::nullopt;

    constexpr std::size_t cost = 1 + 4 + 4;  // ours, the decoded colours, and the decoder's own copy
    auto image = blank(width, height, cost);
    if (!image) return std::nullopt;
    const Owned<std::uint8_t, WebPFree> colours{WebPDecodeRGBA(c_bytes(file), file.size(), &width, &height)};
    if (!colours) return std::nullopt;

    const std::uint8_t* rgba = colours.get();
    for (std::uint8_t& pixel : image->pixels) {
        // The weights add up to 1000, so the result stays within 0 to 255.
        const int luminance = (299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) / 1000;
        // Blends with white by alpha: black at alpha 128 gives 255 - 255 * 128 / 255 = 127, and
        // alpha 0 gives 255 whatever the colour.
        pixel = static_cast<std::uint8_t>(white - (white - luminance) * rgba[3] / 0xFF);
        rgba += 4;
    }
    return image;
}

}  // namespace

std::optional<GreyImage> decode_grey(ByteView file) {
    const std::string_view start = text_of(file);
    if (start.starts_with("\x89PNG")) return decode_png(file);
    if (start.starts_with("\xFF\xD8\xFF")) return decode_jpeg(file);
    // Other formats share the RIFF prefix; WebPGetInfo turns them away.
    if (start.starts_with("RIFF")) return decode_webp(file);
    return std::nullopt;
}

}  // namespace kavex::core
