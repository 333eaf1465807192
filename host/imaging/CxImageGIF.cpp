// The frames of an animated GIF. giflib reads the records, the colour tables and the LZW data;
// this file walks the records and composes the frames.

#include <gif_lib.h>

#include <array>
#include <cstring>
#include <memory>

#include "host/imaging/CxImage.h"

namespace host {
namespace {

int ReadFromMemFile(GifFileType* gif, GifByteType* buffer, int length) {
    if (length <= 0) return 0;
    auto* file = static_cast<CxMemFile*>(gif->UserData);
    return static_cast<int>(file->Read(buffer, 1, static_cast<size_t>(length)));
}

// Passes over a chain of data sub-blocks. False when the data ends inside it.
bool SkipSubBlocks(CxMemFile* file) {
    for (;;) {
        uint8_t length = 0;
        if (file->Read(&length, 1, 1) != 1) return false;
        if (length == 0) return true;
        if (!file->Seek(length, 1)) return false;
    }
}

// Counts the image descriptors of the file from its start, leaving the read position where it was.
int CountImages(CxMemFile* file) {
    const int64_t start = file->Tell();
    int count = 0;
    uint8_t header[13];
    if (file->Read(header, sizeof(header), 1) == 1) {
        bool ok = true;
        if (header[10] & 0x80) ok = file->Seek(3ll << ((header[10] & 7) + 1), 1);
        while (ok) {
            uint8_t introducer = 0;
            if (file->Read(&introducer, 1, 1) != 1 || introducer == 0x3B) break;
            if (introducer == 0x21) {
                ok = file->Seek(1, 1) && SkipSubBlocks(file);
            } else if (introducer == 0x2C) {
                uint8_t descriptor[9];
                ok = file->Read(descriptor, sizeof(descriptor), 1) == 1;
                if (ok && (descriptor[8] & 0x80)) ok = file->Seek(3ll << ((descriptor[8] & 7) + 1), 1);
                ok = ok && file->Seek(1, 1) && SkipSubBlocks(file);
                if (ok) ++count;
            }
        }
    }
    file->Seek(start, 0);
    return count;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool SkipImageData(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
    while (block) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Reads one extension: a graphic control extension sets the disposal method and, when its
// transparency flag is set, the transparent index. False on a read failure.
bool ReadExtension(GifFileType* gif, int* disposal, int* transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        const uint8_t flags = block[1];
        *disposal = (flags >> 2) & 7;
        if (flags & 1) *transparentIndex = block[4];
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Decodes the LZW data of the current image into an 8-bit kit image of its size.
bool DecodeImageBlock(GifFileType* gif, CxImage* image) {
    const GifImageDesc& desc = gif->Image;
    const int width = desc.Width;
    const int height = desc.Height;
    if (!image->Create(width, height, 8, kCxFormatGif)) return false;
    // Interlaced images store every 8th row from 0, every 8th from 4, every 4th from 2, then
    // every 2nd from 1.
    static constexpr std::array<int, 4> kStart = {0, 4, 2, 1};
    static constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int row = start; row < height; row += step) {
            if (DGifGetLine(gif, image->GetRow(height - 1 - row), width) == GIF_ERROR) return false;
        }
    }
    return true;
}

}  // namespace

void CxImageGIF::GifMix(const CxImage& image, int left, int top, int transparentIndex) {
    if (GetBpp() != 8 || image.GetBpp() != 8) return;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const int targetRow = top + y;
        if (targetRow < 0 || targetRow >= m_height) continue;
        const uint8_t* src = image.GetRow(image.GetHeight() - 1 - y);
        uint8_t* dst = GetRow(m_height - 1 - targetRow);
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int targetColumn = left + x;
            if (targetColumn < 0 || targetColumn >= m_width) continue;
            if (src[x] != transparentIndex) dst[targetColumn] = src[x];
        }
    }
}

bool CxImageGIF::DecodeAllFrames(CxMemFile* file, std::vector<CxImage*>* frames) {
    if (!frames) return false;
    int count = 0;
    return WalkFrames(file, frames, &count);
}

namespace {

// The frame count of a file whose records are all whole and plain, read off the records alone:
// a GIF header, the colour tables, extensions and images whose sub-blocks all end within the
// file, LZW code sizes of 2 to 8, every image inside the logical screen and within the sizes
// decoding takes, and the trailer. For such a file the walk below counts every image, which
// giflib reads without an error. -1 for any other file, which the walk then counts.
int PlainFrameCount(CxMemFile* file) {
    const int64_t start = file->Tell();
    int count = -1;
    uint8_t header[13];
    if (file->Read(header, sizeof(header), 1) == 1 && std::memcmp(header, "GIF8", 4) == 0) {
        const int screenWidth = header[6] | header[7] << 8;
        const int screenHeight = header[8] | header[9] << 8;
        bool ok = !(header[10] & 0x80) || file->Seek(3ll << ((header[10] & 7) + 1), 1);
        int images = 0;
        while (ok) {
            uint8_t introducer = 0;
            if (file->Read(&introducer, 1, 1) != 1) break;
            if (introducer == 0x3B) {
                count = images;
                break;
            }
            if (introducer == 0x21) {
                ok = file->Seek(1, 1) && SkipSubBlocks(file);
            } else if (introducer == 0x2C) {
                uint8_t d[9] = {};
                uint8_t codeSize = 0;
                ok = file->Read(d, sizeof(d), 1) == 1;
                const int left = d[0] | d[1] << 8, top = d[2] | d[3] << 8;
                const int width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
                ok = ok && width > 0 && height > 0 && left + width <= screenWidth &&
                     top + height <= screenHeight && width <= CxImage::kMaxSide &&
                     height <= CxImage::kMaxSide &&
                     static_cast<int64_t>(width) * height <= CxImage::kMaxPixels;
                if (ok && (d[8] & 0x80)) ok = file->Seek(3ll << ((d[8] & 7) + 1), 1);
                ok = ok && file->Read(&codeSize, 1, 1) == 1 && codeSize >= 2 && codeSize <= 8 &&
                     SkipSubBlocks(file);
                ++images;
            } else {
                ok = false;
            }
        }
        // Every counted frame is at most the screen's size: the total the walk allows is kept.
        if (count > 0 &&
            static_cast<int64_t>(count) * screenWidth * screenHeight > CxImageGIF::kMaxTotalPixels)
            count = -1;
    }
    file->Seek(start, 0);
    return count;
}

}  // namespace

int CxImageGIF::CountFrames(CxMemFile* file) {
    if (!file) return 0;
    if (const int plain = PlainFrameCount(file); plain >= 0) return plain;
    return CountFramesWalking(file);
}

int CxImageGIF::CountFramesWalking(CxMemFile* file) {
    int count = 0;
    CxImageGIF walker;
    walker.WalkFrames(file, nullptr, &count);
    return count;
}

bool CxImageGIF::WalkFrames(CxMemFile* file, std::vector<CxImage*>* frames, int* count) {
    if (!file) return false;
    const int64_t start = file->Tell();
    uint8_t header[13];
    if (file->Read(header, sizeof(header), 1) != 1 || std::memcmp(header, "GIF8", 4) != 0) return false;
    file->Seek(start, 0);
    const int imageCount = CountImages(file);
    if (imageCount == 0) return false;
    const int lastFrame = imageCount - 1;

    int openError = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(file, ReadFromMemFile, &openError));
    if (!gif) return false;
    const int screenWidth = gif->SWidth;
    const int screenHeight = gif->SHeight;
    std::vector<CxColor> globalPalette;
    if (const ColorMapObject* map = gif->SColorMap) {
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            globalPalette.push_back(
                CxColor{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0});
    }

    int trueColorMark = gif->SColorMap ? 0 : 1;
    int transparentIndex = -1;
    int firstTransparentIndex = -1;
    int disposal = 0;
    int frameNumber = 0;
    int64_t totalPixels = 0;
    // The frame of the step before (decoding only); the frames list owns it.
    const CxImage* previous = nullptr;
    std::unique_ptr<CxImage> frame;
    int previousWidth = 0, previousHeight = 0;
    bool havePrevious = false;

    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            // An unknown introducer byte has been read and is passed over; anything else means
            // the data has ended.
            if (gif->Error == D_GIF_ERR_WRONG_RECORD) continue;
            return true;
        }
        if (record == TERMINATE_RECORD_TYPE) return true;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif.get(), &disposal, &transparentIndex)) return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
        const GifImageDesc desc = gif->Image;
        const bool outside = desc.Left + desc.Width > screenWidth || desc.Top + desc.Height > screenHeight;
        if (outside || desc.Width <= 0 || desc.Height <= 0) {
            if (!SkipImageData(gif.get())) return false;
            continue;
        }
        if (frameNumber == 0) {
            if (desc.Width != screenWidth && desc.Height != screenHeight) ++trueColorMark;
            firstTransparentIndex = transparentIndex;
        }
        const bool hasLocalTable = desc.ColorMap != nullptr;
        const bool compose = frameNumber > 0 && (disposal == 1 || disposal == 2) && trueColorMark < 2 &&
                             !hasLocalTable && havePrevious;

        if (frames) {
            std::vector<CxColor> palette;
            if (hasLocalTable) {
                for (int i = 0; i < desc.ColorMap->ColorCount && i < 256; ++i) {
                    const GifColorType& c = desc.ColorMap->Colors[i];
                    palette.push_back(CxColor{c.Blue, c.Green, c.Red, 0});
                }
            } else {
                palette = globalPalette;
            }
            if (transparentIndex >= 0 && palette.size() < 256) palette.resize(256, CxColor{255, 255, 255, 0});

            auto image = std::make_unique<CxImageGIF>();
            if (!DecodeImageBlock(gif.get(), image.get())) return false;
            image->SetPalette(palette.data(), static_cast<int>(palette.size()));
            if (compose) {
                auto composed = std::make_unique<CxImageGIF>();
                composed->Copy(*previous);
                composed->GifMix(*image, desc.Left, desc.Top, transparentIndex);
                frame = std::move(composed);
            } else {
                frame = std::move(image);
            }
        } else {
            // Counting: the image's data is passed over; what decoding would refuse is refused
            // by size, as the kit image's creation refuses it.
            if (desc.Width > kMaxSide || desc.Height > kMaxSide ||
                static_cast<int64_t>(desc.Width) * desc.Height > kMaxPixels)
                return false;
            if (!SkipImageData(gif.get())) return false;
            if (!compose) previousWidth = desc.Width, previousHeight = desc.Height;
        }
        if (compose) transparentIndex = firstTransparentIndex;
        if (frames) previousWidth = frame->GetWidth(), previousHeight = frame->GetHeight();
        havePrevious = true;

        totalPixels += static_cast<int64_t>(previousWidth) * previousHeight;
        if (totalPixels > kMaxTotalPixels) return false;
        if (frames) {
            previous = frame.get();
            frames->push_back(frame.release());
        }
        ++*count;

        if (frameNumber == lastFrame) return true;
        ++frameNumber;
    }
}

}  // namespace host
