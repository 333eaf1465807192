// Font files on any bytes, read through the file layer as the game reads its fonts: a file that
// FreeType takes as a face must draw texts of every kind of character, at small and large sizes
// and in both render modes, without reading or writing outside the font data or the target.
#include <cstdint>
#include <cstdlib>

#include "fuzz/WorkFolder.h"
#include "platform/Bitmap.h"
#include "platform/FontRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterNewWorkFolder();
    WriteInputFile("face.ttf", data, size);

    FontRenderer font;
    const bool loaded = font.Load("face.ttf");
    if (loaded != font.IsLoaded()) std::abort();
    if (!loaded) return 0;

    static Bitmap s_target(64, 48, 32);
    s_target.Clear();
    FontRenderer::SetTarget(&s_target);
    for (int mode : {FontRenderer::kBlend, FontRenderer::kThreshold}) {
        font.renderMode = mode;
        for (int pixels : {1, 7, 16, 60}) {
            font.SetSize(pixels);
            FontRenderer::Printf(&font, -3, pixels, 0xFFFFFFFF, u"Ag %d\n\u00e9\u20ac\u2026\uFFFD\U0001F600",
                                 42);
        }
    }
    FontRenderer::SetTarget(nullptr);
    return 0;
}
