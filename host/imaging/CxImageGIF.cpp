// The frames of an animated GIF. For decoding, giflib reads the records, the colour tables and the
// LZW data and this file composes the frames; to count the frames quickly, this file reads the
// records and walks the LZW codes itself.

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

// Passes over the data sub-blocks of one image, from the first length byte on, and walks the LZW
// codes in them without writing a pixel when `pixels` is above 0 and the code size 2 to 8:
// *whole then tells whether they give that many pixels as giflib decodes them, by rules at least
// as strict as its own, so that the image decodes whenever *whole is true. Codes are read least
// significant bit first, from codeSize + 1 bits up to 12, one bit more each time the next code to
// define reaches the next power of two; a clear code starts the table again; each code after the
// first one since a clear defines the next code as the string of the code before with one pixel
// more. The stream is broken by an end code or the end of the data before all pixels, a first
// code after a clear that is not a pixel, or a code above the next one to define. False when the
// data ends inside the sub-blocks.
bool PassImageData(CxMemFile* file, int codeSize, int64_t pixels, bool* whole) {
    constexpr int kMaxCodes = 4096;
    *whole = false;
    if (pixels <= 0 || codeSize < 2 || codeSize > 8) return SkipSubBlocks(file);
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    // The length in pixels of each code's string: 1 for a pixel, 0 for the clear and end codes,
    // which give none, and for the codes above them as they are defined.
    uint16_t length[kMaxCodes];
    for (int code = 0; code < clear; ++code) length[code] = 1;
    length[clear] = length[end] = 0;
    int bits = codeSize + 1;
    uint32_t mask = (1u << bits) - 1;
    int next = end + 1;
    int previousLength = 0;  // of the code before; 0 for none since a clear code
    uint64_t buffer = 0;
    int buffered = 0;
    int64_t made = 0;
    bool broken = false;

    uint8_t block[255];
    for (;;) {
        uint8_t size = 0;
        if (file->Read(&size, 1, 1) != 1) return false;
        if (size == 0) break;
        if (file->Read(block, size, 1) != 1) return false;
        const uint8_t* in = block;
        const uint8_t* const stop = block + size;
        while (!broken && made < pixels) {
            while (buffered <= 56 && in < stop) {
                buffer |= uint64_t{*in++} << buffered;
                buffered += 8;
            }
            // The rest of the code is in the next sub-block.
            if (buffered < bits) break;
            do {
                const int code = static_cast<int>(buffer & mask);
                buffer >>= bits;
                buffered -= bits;
                int codeLength = 0;
                if (code < next && length[code] != 0) {
                    codeLength = length[code];
                } else if (code == next && previousLength != 0) {
                    // The code being defined: the code before with its own first pixel again.
                    codeLength = previousLength + 1;
                } else if (code == clear) {
                    bits = codeSize + 1;
                    mask = (1u << bits) - 1;
                    next = end + 1;
                    previousLength = 0;
                    continue;
                } else {
                    broken = true;
                    break;
                }
                if (previousLength != 0 && next < kMaxCodes) {
                    length[next++] = static_cast<uint16_t>(previousLength + 1);
                    if (next == 1 << bits && bits < 12) mask = (1u << ++bits) - 1;
                }
                previousLength = codeLength;
                made += codeLength;
            } while (buffered >= bits && made < pixels);
        }
    }
    *whole = !broken && made >= pixels;
    return true;
}

// What the records of a GIF file say, read by hand from its start.
struct GifRecords {
    // The image descriptors whose data ends within the file: every image decoding can reach.
    int images = 0;
    // The records are all whole and plain: a GIF header, the colour tables, extensions and
    // images whose sub-blocks all end within the file, every image inside the logical screen and
    // within the sizes decoding takes, with an LZW code size of 2 to 8 and codes that give all of
    // its pixels, no unknown record, the trailer, and frames that together stay within the total
    // decoding allows. Decoding such a file gives one frame per image.
    bool plain = false;
};

// The records of the file; the read position is left where it was. With `judge` false only the
// images are counted, no code is walked and plain stays false.
GifRecords ReadRecords(CxMemFile* file, bool judge) {
    const int64_t start = file->Tell();
    GifRecords records;
    uint8_t header[13];
    if (file->Read(header, sizeof(header), 1) == 1) {
        bool plain = judge && std::memcmp(header, "GIF8", 4) == 0;
        const int screenWidth = header[6] | header[7] << 8;
        const int screenHeight = header[8] | header[9] << 8;
        bool ok = !(header[10] & 0x80) || file->Seek(3ll << ((header[10] & 7) + 1), 1);
        bool trailer = false;
        while (ok) {
            uint8_t introducer = 0;
            if (file->Read(&introducer, 1, 1) != 1) break;
            if (introducer == 0x3B) {
                trailer = true;
                break;
            }
            if (introducer == 0x21) {
                ok = file->Seek(1, 1) && SkipSubBlocks(file);
            } else if (introducer == 0x2C) {
                uint8_t d[9] = {};
                uint8_t codeSize = 0;
                ok = file->Read(d, sizeof(d), 1) == 1 &&
                     (!(d[8] & 0x80) || file->Seek(3ll << ((d[8] & 7) + 1), 1)) &&
                     file->Read(&codeSize, 1, 1) == 1;
                if (!ok) break;
                const int left = d[0] | d[1] << 8, top = d[2] | d[3] << 8;
                const int width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
                plain = plain && width > 0 && height > 0 && left + width <= screenWidth &&
                        top + height <= screenHeight && width <= CxImage::kMaxSide &&
                        height <= CxImage::kMaxSide &&
                        static_cast<int64_t>(width) * height <= CxImage::kMaxPixels && codeSize >= 2 &&
                        codeSize <= 8;
                bool whole = false;
                ok = PassImageData(file, codeSize, plain ? static_cast<int64_t>(width) * height : 0, &whole);
                plain = plain && whole;
                if (ok) ++records.images;
            } else {
                // Decoding passes over an unknown byte; it is no plain record.
                plain = false;
            }
        }
        // Every frame is at most the screen's size: the total decoding allows is kept.
        records.plain =
            plain && ok && trailer &&
            static_cast<int64_t>(records.images) * screenWidth * screenHeight <= CxImageGIF::kMaxTotalPixels;
    }
    file->Seek(start, 0);
    return records;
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

int CxImageGIF::CountFramesFromRecords(CxMemFile* file) {
    if (!file) return -1;
    const GifRecords records = ReadRecords(file, true);
    return records.plain ? records.images : -1;
}

int CxImageGIF::CountFrames(CxMemFile* file) {
    if (!file) return 0;
    if (const int fromRecords = CountFramesFromRecords(file); fromRecords >= 0) return fromRecords;
    // Any other file has as many frames as decode before decoding stops.
    const int64_t start = file->Tell();
    int count = 0;
    CxImageGIF walker;
    walker.WalkFrames(file, nullptr, &count);
    file->Seek(start, 0);
    return count;
}

bool CxImageGIF::WalkFrames(CxMemFile* file, std::vector<CxImage*>* frames, int* count) {
    if (!file) return false;
    const int64_t start = file->Tell();
    uint8_t header[13];
    if (file->Read(header, sizeof(header), 1) != 1 || std::memcmp(header, "GIF8", 4) != 0) return false;
    file->Seek(start, 0);
    const int imageCount = ReadRecords(file, false).images;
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
    // The frame of the step before: owned by the frames list, or, when there is none, kept here
    // until the next frame has been composed over it.
    const CxImage* previous = nullptr;
    std::unique_ptr<CxImage> kept;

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
                             !hasLocalTable && previous;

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
        std::unique_ptr<CxImage> frame;
        if (compose) {
            auto composed = std::make_unique<CxImageGIF>();
            composed->Copy(*previous);
            composed->GifMix(*image, desc.Left, desc.Top, transparentIndex);
            frame = std::move(composed);
            transparentIndex = firstTransparentIndex;
        } else {
            frame = std::move(image);
        }

        totalPixels += static_cast<int64_t>(frame->GetWidth()) * frame->GetHeight();
        if (totalPixels > kMaxTotalPixels) return false;
        previous = frame.get();
        if (frames)
            frames->push_back(frame.release());
        else
            kept = std::move(frame);
        ++*count;

        if (frameNumber == lastFrame) return true;
        ++frameNumber;
    }
}

}  // namespace host
