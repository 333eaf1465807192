#include "tools/imagegen/Encode.h"

#include <cstdint>
#include <vector>

#include "host/imaging/CxImage.h"

namespace ImageGen {

namespace {

Bytes EncodeJpeg(const Image& image) {
    // The kit takes lines of bytes blue, green, red, alpha; flip makes the first line the top.
    std::vector<std::uint8_t> lines;
    lines.reserve(static_cast<std::size_t>(image.Width()) * image.Height() * 4);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t rgb = image.Pixel(x, y);
            lines.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
            lines.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
            lines.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
            lines.push_back(0xFF);
        }
    }
    host::CxImage kit(host::kCxFormatJpg);
    Bytes out;
    if (!kit.CreateFromArray(lines.data(), image.Width(), image.Height(), 32, image.Width() * 4, true) ||
        !kit.Encode(&out, host::kCxFormatJpg)) {
        out.clear();
    }
    return out;
}

}  // namespace

Bytes EncodeImage(const Image& image, Format format) {
    switch (format) {
        case Format::Jpeg:
            return EncodeJpeg(image);
        case Format::Tga:
            return EncodeTga(image, false);
        case Format::TgaRunLength:
            return EncodeTga(image, true);
        case Format::Bmp:
            return EncodeBmp(image);
        case Format::Pcx24:
            return EncodePcx24(image);
        case Format::Pcx8:
            return EncodePcx8(image);
    }
    return {};
}

}  // namespace ImageGen
