// Drawing a text with colour tags, line feeds and format conversions: the input's bytes are
// UTF-16 units, used once as a shown text and once as a format with a few arguments. Nothing may
// be read past the text or written outside the target.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/FontRenderer.h"

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FontRenderer font;
    static bool loaded = font.Load(kFont);
    if (!loaded || size < 4) return 0;
    const int x = static_cast<int8_t>(data[0]);
    const int y = static_cast<int8_t>(data[1]);
    font.renderMode = data[2] & 1;
    font.SetSize(6 + data[3] % 20);
    std::vector<char16_t> text((size - 4) / 2 + 1, 0);
    std::memcpy(text.data(), data + 4, (size - 4) / 2 * 2);

    Bitmap target(64, 48, 32);
    target.Clear();
    FontRenderer::SetTarget(&target);
    FontRenderer::Printf(&font, x, y, 0xFFFFFFFF, u"%s", text.data());
    FontRenderer::Printf(&font, x, y, 0xFF00FF00, text.data(), 12, u"name", -7, u'c');
    FontRenderer::SetTarget(nullptr);
    return 0;
}
