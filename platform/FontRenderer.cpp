#include "platform/FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"

FontRenderer MenuFont;
FontRenderer TextFont;

Bitmap* FontRenderer::Target = nullptr;
int FontRenderer::ClipLeft = 0;
int FontRenderer::ClipTop = 0;
int FontRenderer::ClipRight = 0;
int FontRenderer::ClipBottom = 0;
char16_t FontRenderer::TextBuffer[kTextBufferSize];

FontRenderer::~FontRenderer() {
    Unload();
}

void FontRenderer::Unload() {
    // The face reads the font data until the library (and with it the face) is gone.
    if (m_library) FT_Done_FreeType(m_library);
    m_library = nullptr;
    m_face = nullptr;
    Files::Release(m_fontData);
    m_fontData = nullptr;
    m_fontSize = 0;
    m_faceSize = 0;
    m_advances.clear();
}

bool FontRenderer::Load(const char* path) {
    static uint64_t s_loads = 0;
    Unload();
    m_loadNumber = ++s_loads;
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return false;
    }
    m_fontData = path ? Files::Load(path) : nullptr;
    if (!m_fontData) {
        Log::Printf("FontRenderer::Load( %s ). File not found\n", path ? path : "");
        return false;
    }
    m_fontSize = Files::GetLastSize();
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(m_library, m_fontData, m_fontSize, 0, &face); error != 0) {
        Log::Printf("FontRenderer::Load( %s ). Not a font file (FreeType error %d)\n", path, error);
        return false;
    }
    m_face = face;
    SetSize(10);
    renderMode = kBlend;
    return true;
}

void FontRenderer::SetTarget(Bitmap* target) {
    Target = target;
    ClipLeft = ClipTop = 0;
    ClipRight = target ? target->width : 0;
    ClipBottom = target ? target->height : 0;
}

void FontRenderer::SetSize(int pixels) {
    pixelSize = pixels;
    if (m_face && pixels > 0 && FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixels)) == 0)
        m_faceSize = pixels;
}

uint32_t FontRenderer::BlendCoverage(uint32_t pixel, uint32_t colour, int coverage, int mode) {
    if (mode == kBlend) {
        if (coverage <= 0) return pixel;
        if (coverage >= 224) return colour;
        const uint32_t c = static_cast<uint32_t>(coverage);
        uint32_t result = 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t old = (pixel >> shift) & 0xFF;
            const uint32_t col = (colour >> shift) & 0xFF;
            result |= (((old * (255 - c) + col * c) >> 8) & 0xFF) << shift;
        }
        return result;
    }
    if (mode == kThreshold) {
        if (coverage > 64) return (colour & 0x00FFFFFF) | (static_cast<uint32_t>(coverage & 0xFF) << 24);
        return pixel;
    }
    return pixel;
}

namespace {

// The glyph of ch loaded into the face's slot, as it is drawn: default load flags, so hinted at
// the face's size; null when it cannot be loaded.
FT_GlyphSlot LoadGlyph(FT_Face face, char16_t ch) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return nullptr;
    return face->glyph;
}

// Whether rendering the loaded glyph cannot fail. A bitmap glyph is left as it is; the smooth
// rasteriser refuses an outline that reaches 32768 pixels from the origin, so only an outline
// well inside that is taken as rendered without rendering it. Any other glyph kind is rendered.
bool RendersSurely(FT_GlyphSlot slot) {
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) return true;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    constexpr FT_Pos kFar = FT_Pos{4096} * 64;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    return box.xMin > -kFar && box.yMin > -kFar && box.xMax < kFar && box.yMax < kFar;
}

}  // namespace

int FontRenderer::DrawGlyph(char16_t ch) {
    if (!m_face) return 0;
    FT_GlyphSlot slot = LoadGlyph(m_face, ch);
    if (!slot || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return 0;
    const FT_Bitmap& glyph = slot->bitmap;
    if (Target && Target->bpp == 32 && Target->pixels && glyph.buffer &&
        glyph.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const int64_t originX = static_cast<int64_t>(penX) + slot->bitmap_left;
        const int64_t originY = static_cast<int64_t>(penY) - slot->bitmap_top;
        uint32_t* pixels = Target->Pixels32();
        for (int64_t i = 0; i < static_cast<int64_t>(glyph.rows); ++i) {
            const int64_t ty = originY + i;
            if (ty < ClipTop || ty >= ClipBottom) continue;
            const unsigned char* row = glyph.buffer + i * glyph.pitch;
            for (int64_t j = 0; j < static_cast<int64_t>(glyph.width); ++j) {
                const int64_t tx = originX + j;
                if (tx < ClipLeft || tx >= ClipRight) continue;
                uint32_t& pixel = pixels[ty * Target->width + tx];
                pixel = BlendCoverage(pixel, colour, row[j], renderMode);
            }
        }
    }
    const int advance = static_cast<int>(slot->advance.x >> 6);
    penX += advance;
    return advance;
}

int FontRenderer::AdvanceGlyph(char16_t ch) {
    if (!m_face) return 0;
    // Sizes past 65535 pixels are measured afresh each time.
    const bool keyed = m_faceSize > 0 && m_faceSize <= 0xFFFF;
    const uint32_t key = static_cast<uint32_t>(m_faceSize) << 16 | ch;
    if (keyed) {
        if (const auto known = m_advances.find(key); known != m_advances.end()) {
            penX += known->second;
            return known->second;
        }
    }
    FT_GlyphSlot slot = LoadGlyph(m_face, ch);
    // A glyph that fails to render gives no advance when drawn, so it gives none here either.
    int advance = 0;
    if (slot && (RendersSurely(slot) || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0))
        advance = static_cast<int>(slot->advance.x >> 6);
    if (keyed) {
        // Bounded: the characters of a few sizes fit many times over.
        if (m_advances.size() >= 65536) m_advances.clear();
        m_advances.emplace(key, advance);
    }
    penX += advance;
    return advance;
}

namespace {

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Parses a hexadecimal number as a 32-bit wcstol with base 16 does: leading blanks, a sign and a
// "0x" prefix are taken, and a value beyond the range of a 32-bit long saturates. *end receives
// the first character after the number (the start when there is none).
uint32_t ParseHex(const char16_t* text, const char16_t** end) {
    const char16_t* p = text;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && IsHexDigit(p[2])) p += 2;
    if (!IsHexDigit(*p)) {
        *end = text;
        return 0;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; IsHexDigit(*p); ++p) {
        const int digit = *p <= u'9' ? *p - u'0' : (*p | 0x20) - u'a' + 10;
        if (!overflow) {
            value = value * 16 + static_cast<uint64_t>(digit);
            if (value > 0x80000000ull) overflow = true;
        }
    }
    *end = p;
    if (negative) {
        if (overflow) return 0x80000000u;
        return static_cast<uint32_t>(0 - static_cast<uint32_t>(value));
    }
    if (overflow || value > 0x7FFFFFFF) return 0x7FFFFFFF;
    return static_cast<uint32_t>(value);
}

}  // namespace

template <bool kDraw>
void FontRenderer::WalkText(const char16_t* text) {
    const char16_t* p = text;
    while (*p) {
        if (penY > ClipBottom) return;
        const char16_t ch = *p;
        if (ch == 10) {
            penX = lineStartX;
            penY += pixelSize + 2;
            ++p;
            continue;
        }
        if (ch == 13 || ch == 0xFEFF) {
            ++p;
            continue;
        }
        if (ch == u'<' && p[1] == u'0' && p[2] == u'x') {
            const char16_t* end = nullptr;
            colour = ParseHex(p + 3, &end);
            // The character after the number is skipped, unless the text ends there.
            p = *end ? end + 1 : end;
            continue;
        }
        if (penY + 16 >= ClipTop) {
            if constexpr (kDraw)
                DrawGlyph(ch);
            else
                AdvanceGlyph(ch);
        }
        ++p;
    }
}

void FontRenderer::DrawText() {
    WalkText<true>(TextBuffer);
}

void FontRenderer::PrintfArgs(FontRenderer* font, int x, int y, uint32_t colour, std::u16string_view format,
                              const WideArg* args, size_t count) {
    // Formatted apart first: the format or a string argument may be the shared buffer itself.
    const std::u16string text = FormatWideArgs(format, args, count);
    const size_t length = std::min(text.size(), static_cast<size_t>(kTextBufferSize - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), TextBuffer);
    TextBuffer[length] = 0;
    if (!font) return;
    font->lineStartX = font->penX = x;
    font->penY = y;
    font->colour = colour;
    font->DrawText();
    font->lastLineWidth = font->penX - font->lineStartX;
}

int FontRenderer::Measure(FontRenderer* font, int x, int y, uint32_t colour, std::u16string_view text) {
    if (!font) return 0;
    // Printf draws what "%s" formats: the text up to a zero unit, cut to what the buffer holds.
    const size_t zero = text.find(u'\0');
    if (zero != std::u16string_view::npos) text = text.substr(0, zero);
    static std::u16string s_text;
    s_text.assign(text.substr(0, std::min(text.size(), static_cast<size_t>(kTextBufferSize - 1))));
    font->lineStartX = font->penX = x;
    font->penY = y;
    font->colour = colour;
    font->WalkText<false>(s_text.c_str());
    font->lastLineWidth = font->penX - font->lineStartX;
    return font->lastLineWidth;
}
