#include "engine/library/ElementResource.h"

#include <utility>
#include <vector>

#include "engine/library/ResourceImages.h"
#include "host/Files.h"
#include "host/imaging/CxImage.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

// The picture of a file as 32-bit pixels with alpha, rows top-down: through the imaging kit when
// it knows the format (JPEG, GIF), else through the game's own decoders (TGA, BMP, PCX), which
// give the colour and alpha that the game itself reads from such a file.
bool DecodeSource(const FileData& file, Bitmap* out) {
    host::CxImage kit;
    if (kit.Decode(file.data, static_cast<size_t>(file.size), host::kCxFormatUnknown)) {
        const int width = kit.GetWidth(), height = kit.GetHeight();
        if (!out->Create(width, height, 32)) return false;
        uint32_t* p = out->Pixels32();
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x) {
                const host::CxColor c = kit.GetPixelColor(x, height - 1 - r, true);
                *p++ = uint32_t{c.alpha} << 24 | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
            }
        return true;
    }
    Bitmap decoded;
    if (DecodeImage(file.data, file.size, &decoded) == 0 || decoded.IsEmpty() || decoded.width == 0 ||
        decoded.height == 0)
        return false;
    TakeAs32(std::move(decoded), out);
    return true;
}

bool SaveJpeg(const host::CxImage& image, const std::string& path) {
    std::vector<uint8_t> bytes;
    return image.Encode(&bytes, host::kCxFormatJpg) && host::ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace

ElementResource::~ElementResource() {
    SetLoaded(false);
}

bool ElementResource::Load(bool load) {
    if (!load) {
        // An unload lets the pixels go: the next use reads the files again.
        m_bitmap.Free();
        m_loaded = false;
        m_failed = false;
        return true;
    }
    if (m_failed) return false;

    Bitmap image;
    Bitmap::ReportMissing = 0;
    if (LoadImage(&image, PathWith(".tga"))) {
        TakeAs32(std::move(image), &m_bitmap);
        m_loaded = true;
        return true;
    }

    const std::string jpeg = PathWith(".jpg");
    if (!LoadImageOrReport(&image, jpeg)) {
        m_failed = true;
        return false;
    }

    Bitmap mask;
    if (LoadImage(&mask, PathWith("a.jpg"))) {
        if (mask.width != image.width || mask.height != image.height) {
            Log::Printf("Sizes don't match for '%s'\n", jpeg.c_str());
            m_failed = true;
            return false;
        }
        TakeAs32(std::move(image), &m_bitmap);
        m_bitmap.AlphaFromMask(mask);
    } else {
        Log::Printf("Image has no alpha channel '%s'\n", jpeg.c_str());
        TakeAs32(std::move(image), &m_bitmap);
    }
    m_loaded = true;
    return true;
}

bool ElementResource::Import(const std::string& sourcePath, const std::string& destinationDirectory) {
    if (m_extension != "tga") return false;
    FileData file(sourcePath);
    Bitmap source;
    if (!file.IsLoaded() || !DecodeSource(file, &source)) return false;

    const int width = source.width, height = source.height;
    host::CxImage color, alpha;
    if (!color.Create(width, height, 32) || !alpha.Create(width, height, 32)) return false;
    color.SetJpegQuality(80);
    alpha.SetJpegQuality(80);
    const uint32_t* p = source.Pixels32();
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = *p++;
            const auto a = static_cast<uint8_t>(pixel >> 24);
            host::CxColor c;
            if (a != 0) {
                c.blue = static_cast<uint8_t>(pixel);
                c.green = static_cast<uint8_t>(pixel >> 8);
                c.red = static_cast<uint8_t>(pixel >> 16);
            }
            c.alpha = 255;
            // Kit rows count from the bottom.
            color.SetPixelColor(x, height - 1 - r, c, true);
            alpha.SetPixelColor(x, height - 1 - r, host::CxColor{a, a, a, 255}, true);
        }

    if (!CopyInto(sourcePath, destinationDirectory)) return false;
    std::string base;
    SplitPath(SourceFileName(sourcePath), nullptr, &base, nullptr);
    return SaveJpeg(color, destinationDirectory + base + ".jpg") &&
           SaveJpeg(alpha, destinationDirectory + base + "a.jpg");
}

bool ElementResource::DeleteFiles() {
    return DeleteWith({".jpg", "a.jpg", ".tga"});
}

void* ElementResource::GetData(void*, void*) {
    return &m_bitmap;
}

Bitmap* ElementResource::GetBitmap() {
    SetLoaded(true);
    return &m_bitmap;
}
