#include "tools/imagegen/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>

namespace ImageGen {

namespace {

constexpr int kMaxSide = 65535;

bool IsSide(int value) {
    return value >= 1 && value <= kMaxSide;
}

bool IsPlace(int value) {
    return value >= 0 && value <= kMaxSide;
}

int Channel(std::uint32_t rgb, int axis) {
    return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF);
}

struct ColourCount {
    std::uint32_t rgb;
    std::uint64_t count;
};

using Box = std::vector<ColourCount>;

int LongestAxis(const Box& box, int* range) {
    int best = 0;
    *range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int low = 255;
        int high = 0;
        for (const ColourCount& c : box) {
            low = std::min(low, Channel(c.rgb, axis));
            high = std::max(high, Channel(c.rgb, axis));
        }
        if (high - low > *range) {
            *range = high - low;
            best = axis;
        }
    }
    return best;
}

std::uint32_t Average(const Box& box) {
    std::uint64_t sums[3] = {0, 0, 0};
    std::uint64_t total = 0;
    for (const ColourCount& c : box) {
        for (int axis = 0; axis < 3; ++axis) {
            sums[axis] += static_cast<std::uint64_t>(Channel(c.rgb, axis)) * c.count;
        }
        total += c.count;
    }
    std::uint32_t rgb = 0;
    for (int axis = 0; axis < 3; ++axis) {
        rgb |= static_cast<std::uint32_t>((sums[axis] + total / 2) / total) << (16 - 8 * axis);
    }
    return rgb;
}

// Up to `limit` representative colours of the histogram by median cut. giflib's own reduction
// (GifQuantizeBuffer) is not used: it cuts every colour to 5 bits a channel before it chooses and
// makes its entries from the cut colours, which moves a sprite's colours by about 4 levels on
// average where this keeps them within one.
std::vector<std::uint32_t> MedianCut(const std::map<std::uint32_t, std::uint64_t>& histogram,
                                     std::size_t limit) {
    std::vector<Box> boxes(1);
    for (const auto& [rgb, count] : histogram) {
        boxes[0].push_back({rgb, count});
    }
    if (histogram.size() <= limit) {
        std::vector<std::uint32_t> exact;
        for (const auto& [rgb, count] : histogram) {
            exact.push_back(rgb);
        }
        return exact;
    }
    while (boxes.size() < limit) {
        // The box with the widest spread weighted by its pixels is split next.
        std::size_t chosen = boxes.size();
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) {
                continue;
            }
            int range = 0;
            LongestAxis(boxes[i], &range);
            std::uint64_t pixels = 0;
            for (const ColourCount& c : boxes[i]) {
                pixels += c.count;
            }
            const std::uint64_t score = static_cast<std::uint64_t>(range + 1) * (pixels + 1);
            if (score > bestScore) {
                bestScore = score;
                chosen = i;
            }
        }
        if (chosen == boxes.size()) {
            break;
        }
        Box& box = boxes[chosen];
        int range = 0;
        const int axis = LongestAxis(box, &range);
        std::sort(box.begin(), box.end(), [axis](const ColourCount& a, const ColourCount& b) {
            const int ca = Channel(a.rgb, axis);
            const int cb = Channel(b.rgb, axis);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        std::uint64_t total = 0;
        for (const ColourCount& c : box) {
            total += c.count;
        }
        std::uint64_t running = 0;
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            running += box[i].count;
            cut = i + 1;
            if (running * 2 >= total) {
                break;
            }
        }
        Box upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) {
        palette.push_back(Average(box));
    }
    return palette;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int d = Channel(a, axis) - Channel(b, axis);
        sum += d * d;
    }
    return sum;
}

int AppendOutput(GifFileType* gif, const GifByteType* bytes, int count) {
    Bytes& out = *static_cast<Bytes*>(gif->UserData);
    out.insert(out.end(), bytes, bytes + count);
    return count;
}

struct FreeColourMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, FreeColourMap>;

// The table as the file stores it, padded to a power of two entries; null for no table.
ColourMap MakeColourMap(const std::vector<std::uint32_t>& palette) {
    if (palette.empty()) {
        return nullptr;
    }
    std::size_t entries = 2;
    while (entries < palette.size()) {
        entries *= 2;
    }
    std::vector<GifColorType> colours(entries, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                      static_cast<GifByteType>(palette[i])};
    }
    return ColourMap(GifMakeMapObject(static_cast<int>(entries), colours.data()));
}

bool ImageFits(const GifImage& image, const ColorMapObject& table) {
    if (!IsPlace(image.left) || !IsPlace(image.top) || !IsSide(image.width) || !IsSide(image.height) ||
        image.indexes.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
        image.transparent < -1 || image.transparent > 255) {
        return false;
    }
    // giflib masks every index to the table's size, which would change the picture silently.
    return std::all_of(image.indexes.begin(), image.indexes.end(),
                       [&](std::uint8_t index) { return index < table.ColorCount; });
}

// The image's rows in the order the file stores them: top-down, or the four interlace passes.
std::vector<int> StoredRows(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

bool PutLoopExtension(GifFileType* gif) {
    static const char kApplication[] = "NETSCAPE2.0";
    const GifByteType forEver[] = {1, 0, 0};  // sub-block 1: repeat count 0
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof forEver, forEver) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutImage(GifFileType* gif, const GifImage& image, const ColorMapObject* global) {
    const ColourMap local = MakeColourMap(image.palette);
    const ColorMapObject* table = image.palette.empty() ? global : local.get();
    if (!table || !ImageFits(image, *table)) {
        return false;
    }
    if (image.control) {
        GraphicsControlBlock control{};
        control.DisposalMode = image.disposal;
        control.DelayTime = std::clamp(image.delayCentiseconds, 0, 65535);
        control.TransparentColor = image.transparent;
        GifByteType block[4];
        const int length = static_cast<int>(EGifGCBToExtension(&control, block));
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, block) != GIF_OK) {
            return false;
        }
    }
    if (EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced,
                         local.get()) != GIF_OK) {
        return false;
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
    for (int y : StoredRows(image.height, image.interlaced)) {
        const auto first = image.indexes.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        std::copy(first, first + image.width, row.begin());
        if (EGifPutLine(gif, row.data(), image.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

bool PutFile(GifFileType* gif, const GifFile& file) {
    const ColourMap global = MakeColourMap(file.palette);
    if (!file.palette.empty() && !global) {
        return false;
    }
    // The colour resolution field, which readers pass over, gives the global table's bits.
    const int resolution = global ? global->BitsPerPixel : 8;
    if (EGifPutScreenDesc(gif, file.width, file.height, resolution, file.background, global.get()) !=
        GIF_OK) {
        return false;
    }
    if (file.loop && !PutLoopExtension(gif)) {
        return false;
    }
    for (const GifImage& image : file.images) {
        if (!PutImage(gif, image, global.get())) {
            return false;
        }
    }
    return true;
}

}  // namespace

Bytes WriteGif(const GifFile& file) {
    const auto tooLarge = [](const std::vector<std::uint32_t>& palette) { return palette.size() > 256; };
    if (!IsSide(file.width) || !IsSide(file.height) || file.background < 0 || file.background > 255 ||
        tooLarge(file.palette) ||
        std::any_of(file.images.begin(), file.images.end(),
                    [&](const GifImage& image) { return tooLarge(image.palette); })) {
        return {};
    }
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &AppendOutput, &error);
    if (!gif) {
        return {};
    }
    EGifSetGifVersion(gif, true);
    const bool written = PutFile(gif, file);
    // Closing writes the trailer and frees giflib's state, also after a refusal.
    if (EGifCloseFile(gif, &error) != GIF_OK || !written) {
        return {};
    }
    return out;
}

Bytes EncodeGif(const std::vector<Image>& frames, const GifOptions& options) {
    if (frames.empty()) {
        return {};
    }
    const int width = frames[0].Width();
    const int height = frames[0].Height();
    if (!IsSide(width) || !IsSide(height)) {
        return {};
    }
    for (const Image& frame : frames) {
        if (frame.Width() != width || frame.Height() != height) {
            return {};
        }
    }
    const std::uint32_t key = options.keyRgb & 0xFFFFFF;
    if (frames[0].Pixel(0, 0) != key) {
        return {};
    }

    std::map<std::uint32_t, std::uint64_t> histogram;
    for (const Image& frame : frames) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t rgb = frame.Pixel(x, y);
                if (rgb != key) {
                    ++histogram[rgb];
                }
            }
        }
    }
    GifFile file;
    file.width = width;
    file.height = height;
    file.palette = {key};
    file.loop = options.loop && frames.size() > 1;
    for (std::uint32_t rgb : MedianCut(histogram, 255)) {
        // A representative that lands on the key would make visible pixels transparent.
        file.palette.push_back(rgb == key ? (key ^ 0x000100) : rgb);
    }

    std::map<std::uint32_t, std::uint8_t> nearest;
    nearest[key] = 0;
    auto indexOf = [&](std::uint32_t rgb) {
        const auto found = nearest.find(rgb);
        if (found != nearest.end()) {
            return found->second;
        }
        std::size_t best = 1;
        int bestDistance = Distance(rgb, file.palette[1]);
        for (std::size_t i = 2; i < file.palette.size(); ++i) {
            const int d = Distance(rgb, file.palette[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest[rgb] = static_cast<std::uint8_t>(best);
        return static_cast<std::uint8_t>(best);
    };

    for (const Image& frame : frames) {
        GifImage image;
        image.width = width;
        image.height = height;
        image.control = true;
        image.delayCentiseconds = options.delayCentiseconds;
        image.transparent = 0;
        image.indexes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.indexes.push_back(indexOf(frame.Pixel(x, y)));
            }
        }
        file.images.push_back(std::move(image));
    }
    return WriteGif(file);
}

}  // namespace ImageGen
