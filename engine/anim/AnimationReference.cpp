// Animation::ANIGIF_REFERENCE: one GIF of an action and its atlas. The atlas holds every frame of
// the GIF in rows of framesPerRow cells of one frame's size: frame i at column i mod framesPerRow,
// row i div framesPerRow. framesPerRow starts at the frame count and is halved while a row would
// be wider than the screen; the atlas has one row more than the frames fill.
//
// The sizes and the frame count that the file gives are provisional: building the atlas replaces
// them with the GIF's. A GIF that cannot be had, or an atlas that cannot be made, is logged once;
// the reference then yields no frames until the animations are read again.

#include <cstdint>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Log.h"

namespace {

constexpr const char* kClassLiteral = "Animation::ANIGIF_REFERENCE";

using Reference = Animation::ANIGIF_REFERENCE;

constexpr Variable<Reference> kVariables[] = {
    {"sAniGifName", VariableType::String, &Reference::sAniGifName},
    {"dwFrames", VariableType::Int, &Reference::dwFrames},
    {"dwFrameSizeX", VariableType::Int, &Reference::dwFrameSizeX},
    {"dwFrameSizeY", VariableType::Int, &Reference::dwFrameSizeY},
    {"bFlipX", VariableType::Bool, &Reference::bFlipX},
    {"bFlipY", VariableType::Bool, &Reference::bFlipY},
};

constexpr auto kDescribed =
    DescribeList({"sAniGifName", "bFlipX", "bFlipY", "dwFrames", "dwFrameSizeX", "dwFrameSizeY"}, kVariables);

}  // namespace

Animation::ANIGIF_REFERENCE::ANIGIF_REFERENCE(const std::string& surfaceName_, const std::string& aniGifName,
                                              bool flipX, bool flipY)
    : surfaceName(surfaceName_), sAniGifName(aniGifName), bFlipX(flipX ? 1 : 0), bFlipY(flipY ? 1 : 0) {}

Animation::ANIGIF_REFERENCE::~ANIGIF_REFERENCE() {
    CreateSurface(false);
}

void Animation::ANIGIF_REFERENCE::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Animation::ANIGIF_REFERENCE::Access(const std::string& name, std::string* value, bool set) {
    // Without a value text no name is tried.
    using Table = std::span<const Variable<Reference>>;
    const Table own = value ? Table(kVariables) : Table();
    return AccessByTable<VariableHolder>(*this, own, kClassLiteral, name, value, set);
}

uint32_t Animation::ANIGIF_REFERENCE::GetFrameCount() {
    if (dwFrames == 0) dwFrames = AskLibraryFrameCount();
    return dwFrames;
}

uint32_t Animation::ANIGIF_REFERENCE::LibraryFrameCount() {
    return m_libraryFramesKnown ? m_libraryFrames : AskLibraryFrameCount();
}

uint32_t Animation::ANIGIF_REFERENCE::AskLibraryFrameCount() {
    // The frames that decode, counted without keeping them (from the records where the file is
    // whole).
    const int32_t count = Animations::Frames().CountFrames(sAniGifName);
    m_libraryFrames = count > 0 ? static_cast<uint32_t>(count) : 0;
    m_libraryFramesKnown = true;
    return m_libraryFrames;
}

bool Animation::ANIGIF_REFERENCE::GetFrameImage(int32_t frame, Bitmap& image) {
    int32_t count = 0;
    Bitmap* source = Animations::Frames().GetFrame(sAniGifName, frame, &count);
    if (!source) return false;
    image.CopyFrom(*source);
    Animations::Frames().Release(sAniGifName);
    return true;
}

void Animation::ANIGIF_REFERENCE::CreateSurface(bool create) {
    AnimationSurfaces& surfaces = Animations::Surfaces();
    if (!create) {
        if (surface) {
            // After the renderer released its whole list the pointer names nothing; only a
            // surface that still stands under the atlas's name is released.
            if (surfaces.FindSurface(surfaceName.c_str()) == surface) surfaces.ReleaseSurface(&surface);
            surface = nullptr;
        }
        dwFrames = 0;
        return;
    }
    if (surface || atlasFailed) return;

    // Every failure below is final until the animations are read again: the reference yields no
    // frames, and the failure is logged only this once.
    auto fail = [this](const char* reason) {
        Log::Printf("Animation::ANIGIF_REFERENCE::CreateSurface( %s ). %s\n", sAniGifName.c_str(), reason);
        atlasFailed = true;
        dwFrames = 0;
        framesPerRow = 0;
    };

    AnimationFrames& frames = Animations::Frames();
    int32_t count = 0;
    Bitmap* first = frames.GetFrame(sAniGifName, 0, &count);
    if (!first || count <= 0) return fail("No frames");
    if (first->bpp != 32 || first->IsEmpty() || first->width <= 0 || first->height <= 0 ||
        static_cast<int64_t>(first->size) < static_cast<int64_t>(first->width) * first->height * 4)
        return fail("Frame 0 is not a 32-bit image");

    cKeyColor = first->Pixels32()[0] & 0x00FFFFFF;
    const int32_t cellWidth = first->width;
    const int32_t cellHeight = first->height;
    const uint32_t frameCount = static_cast<uint32_t>(count);

    // Rows no wider than the screen; a frame wider than the screen still gets one cell per row
    // (and the display then refuses the atlas).
    const int64_t screenWidth = surfaces.ScreenWidth();
    uint32_t perRow = frameCount;
    while (perRow > 1 && static_cast<int64_t>(cellWidth) * perRow > screenWidth) perRow /= 2;
    const int64_t width = static_cast<int64_t>(cellWidth) * perRow;
    const int64_t height = (static_cast<int64_t>(frameCount / perRow) + 1) * cellHeight;
    if (width > Surface::kMaxSide || height > Surface::kMaxSide) return fail("Atlas too large");

    dwFrameSizeX = cellWidth;
    dwFrameSizeY = cellHeight;
    dwFrames = frameCount;
    framesPerRow = perRow;
    surfaceWidth = static_cast<uint32_t>(width);
    surfaceHeight = static_cast<uint32_t>(height);
    surface = surfaces.CreateSurface(surfaceName.c_str(), static_cast<int>(width), static_cast<int>(height));
    if (!surface) return fail("Atlas not created");

    Bitmap cell;
    for (uint32_t i = 0; i < frameCount; ++i) {
        int32_t ignored = 0;
        Bitmap* image = frames.GetFrame(sAniGifName, static_cast<int32_t>(i), &ignored);
        if (!image || image->bpp != 32 || image->IsEmpty() ||
            static_cast<int64_t>(image->size) < static_cast<int64_t>(image->width) * image->height * 4)
            continue;
        uint32_t* pixels = image->Pixels32();
        const size_t pixelCount = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
        for (size_t p = 0; p < pixelCount; ++p)
            pixels[p] = (pixels[p] & 0x00FFFFFF) | ((pixels[p] & 0x00FFFFFF) == cKeyColor ? 0u : 0xFF000000u);
        Bitmap* copy = image;
        if (image->width != cellWidth || image->height != cellHeight) {
            // A frame of another size than frame 0 is cut to (or padded with transparent pixels
            // to) one cell, so that it never reaches into its neighbours or past the atlas.
            if (!cell.Create(cellWidth, cellHeight, 32)) continue;
            cell.colorKey = image->colorKey;
            uint32_t* target = cell.Pixels32();
            for (int32_t y = 0; y < cellHeight; ++y) {
                for (int32_t x = 0; x < cellWidth; ++x) {
                    const bool inside = x < image->width && y < image->height;
                    target[static_cast<size_t>(y) * cellWidth + x] =
                        inside ? pixels[static_cast<size_t>(y) * image->width + x] : cKeyColor;
                }
            }
            copy = &cell;
        }
        surfaces.CopyImageToSurface(copy, surface, cellWidth * static_cast<int>(i % perRow),
                                    cellHeight * static_cast<int>(i / perRow), true);
    }
}
