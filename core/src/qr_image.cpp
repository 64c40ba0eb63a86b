/*
 * Finds QR codes in a picture file and picks out a pairing offer. An undecodable file gives the
 * same empty result as a picture without codes.
 */
#include "kavex_core/qr_image.hpp"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "grey_image.hpp"

namespace kavex::core {

std::vector<std::string> texts_in_image(ByteView file) try {
    const auto image = decode_grey(file);
    if (!image) return {};

    // The view only borrows the pixels, so the image must outlive it.
    const ZXing::ImageView view{image->pixels.data(), image->width, image->height, ZXing::ImageFormat::Lum};
    const auto hints = ZXing::DecodeHints{}.setFormats(ZXing::BarcodeFormat::QRCode);
    std::vector<std::string> texts;
    for (const ZXing::Result& code : ZXing::ReadBarcodes(view, hints)) {
        if (code.isValid()) texts.push_back(code.text());
    }
    return texts;
} catch (const std::exception&) {
    // The detector throws on some malformed symbols.
    return {};
}

// Codes that are no offer are passed over; the first valid one wins.
std::optional<Offer> offer_from_image(ByteView file) {
    for (const std::string& text : texts_in_image(file)) {
        if (auto offer = parse_qr(text)) return offer;
    }
    return std::nullopt;
}

}  // namespace kavex::core
