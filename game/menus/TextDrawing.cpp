#include "game/menus/TextDrawing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/GameEpisode.h"
#include "game/menus/RecentlyUsed.h"
#include "platform/Bitmap.h"

int g_textShadowOffset = 1;
uint32_t g_textShadowColour = 0xFF202020;
uint8_t g_textCacheReplaceLast = 0;
Surface* g_textCacheLast = nullptr;

namespace {

using TextDrawing::kMaxTextUnits;

// The font target is shared by all fonts; every drawing here points it at its own bitmap and
// puts the previous one back, so no font is left aiming at a bitmap that is gone.
class ScopedFontTarget {
  public:
    explicit ScopedFontTarget(Bitmap* target) : m_previous(FontRenderer::Target) {
        FontRenderer::SetTarget(target);
    }
    ~ScopedFontTarget() { FontRenderer::SetTarget(m_previous); }
    ScopedFontTarget(const ScopedFontTarget&) = delete;
    ScopedFontTarget& operator=(const ScopedFontTarget&) = delete;

  private:
    Bitmap* m_previous;
};

// trunc(v + 1.4 x size), computed in double.
int AddLineHeight(int v, int size) {
    return static_cast<int>(static_cast<double>(v) + 1.4 * size);
}

// Applies the size prefix and formats into buffer; false for a null format.
bool FormatText(char16_t (&buffer)[kMaxTextUnits + 1], int* size, const char16_t* format, const WideArg* args,
                size_t count) {
    if (!format) return false;
    const char16_t* text = TextDrawing::ApplySizePrefix(format, size);
    FormatWideArgs(buffer, kMaxTextUnits + 1, std::u16string_view(text), args, count);
    return true;
}

// The shadow and then the text, literally, into image with the baseline at size.
void DrawShadowedText(Bitmap* image, FontRenderer* font, int size, uint32_t colour, const char16_t* text) {
    ScopedFontTarget target(image);
    font->renderMode = FontRenderer::kBlend;
    font->SetSize(size);
    FontRenderer::Printf(font, 2 + g_textShadowOffset, size + g_textShadowOffset, g_textShadowColour, u"%s",
                         text);
    FontRenderer::Printf(font, 2, size, colour, u"%s", text);
}

int AlignedLeft(int x, int width, int align) {
    if (align == kAlignCentre) return x - width / 2;
    if (align == kAlignRight) return x - width;
    return x;
}

// The texts DrawTextDirect drew lately. A text drawn again with the same font (and load of it),
// size, alignment, place, colour and shadow over the same pixels comes out as the same pixels,
// so the picture it gave is put down again: the text is neither measured nor drawn a second
// time. Only the pixels under the text's box need comparing; the least recently drawn text
// makes room for a new one.
struct DrawnText {
    int width = 0;
    Rect box;
    Bitmap under;  // the target's pixels in the box before the text
    Bitmap drawn;  // and with it
};

// A help page sets a few hundred words.
constexpr size_t kDrawnTexts = 512;

RecentlyUsed<DrawnText>& RecentTexts() {
    static RecentlyUsed<DrawnText> texts(kDrawnTexts);
    return texts;
}

// The fields of a key, then the text's units.
template <size_t N>
std::string TextKey(const int64_t (&fields)[N], std::u16string_view text) {
    std::string key(reinterpret_cast<const char*>(fields), sizeof fields);
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    return key;
}

std::string DrawnKey(const FontRenderer* font, int size, int align, int x, int y, uint32_t colour,
                     std::u16string_view text) {
    const int64_t fields[] = {static_cast<int64_t>(reinterpret_cast<uintptr_t>(font)),
                              static_cast<int64_t>(font->LoadNumber()),
                              size,
                              align,
                              x,
                              y,
                              colour,
                              g_textShadowOffset,
                              g_textShadowColour};
    return TextKey(fields, text);
}

// What measuring a text left behind: its last line width, and how far below the first baseline
// the pen's line ended.
struct Measured {
    int width = 0;
    int linesDown = 0;
};

// Every menu item in three styles, the words of the help pages and the texts of the pages.
constexpr size_t kMeasuredTexts = 2048;

RecentlyUsed<Measured>& MeasuredTexts() {
    static RecentlyUsed<Measured> texts(kMeasuredTexts);
    return texts;
}

// A colour tag changes the font's colour as the text is walked; such a text is measured every
// time, so that the font is left with the colour its own text gave it.
bool HasColourTag(std::u16string_view text) {
    return text.find(u"<0x") != std::u16string_view::npos;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.bpp == 32 && b.bpp == 32 && !a.IsEmpty() &&
           !b.IsEmpty() &&
           std::memcmp(a.Pixels32(), b.Pixels32(), static_cast<size_t>(a.width) * a.height * 4) == 0;
}

// Names whose surface could not be made: they are not tried again until the renderer's surfaces
// are released, so a text too wide for any surface costs nothing (and logs nothing) every frame.
std::unordered_set<std::string>& RefusedNames() {
    static std::unordered_set<std::string> names;
    return names;
}

}  // namespace

namespace TextDrawing {

const char16_t* ApplySizePrefix(const char16_t* text, int* size) {
    if (!text || text[0] != u'<') return text;
    const char16_t* p = text + 1;
    int value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = std::min(kMaxPrefixSize, value * 10 + (*p - u'0'));
        ++p;
    }
    // Digits only, at least one: "<0xFF0000>" is a colour tag for the font, not a size.
    if (p == text + 1 || *p != u'>') return text;
    *size = value;
    return p + 1;
}

std::string CacheName(const FontRenderer* font, int size, uint32_t colour, std::u16string_view text,
                      const std::string& levelName, int x, int y) {
    // Drawn every frame for every cached text, so written by hand rather than formatted: the
    // name is "fontCash_<font>_<size>_<colour>_<units>_<level>_<x>_<y>", numbers in lower-case
    // hexadecimal except size, x and y in decimal, every unit as four hexadecimal digits.
    static constexpr char kDigits[] = "0123456789abcdef";
    char number[24];
    std::string name;
    name.reserve(48 + text.size() * 4 + levelName.size());
    const auto append = [&](auto value, int base) {
        const auto end = std::to_chars(number, number + sizeof number, value, base).ptr;
        name.append(number, end);
        name += '_';
    };
    name += "fontCash_";
    append(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(font)), 16);
    append(size, 10);
    append(static_cast<unsigned>(colour), 16);
    for (char16_t unit : text) {
        const unsigned value = unit;
        const char digits[4] = {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15],
                                kDigits[(value >> 4) & 15], kDigits[value & 15]};
        name.append(digits, sizeof digits);
    }
    name += '_';
    name += levelName;
    name += '_';
    append(x, 10);
    const auto end = std::to_chars(number, number + sizeof number, y, 10).ptr;
    name.append(number, end);
    return name;
}

int MeasureOnTarget(FontRenderer* font, int size, int x, int y, uint32_t colour, const char16_t* text) {
    if (!font || !text) return 0;
    font->SetSize(size);
    font->renderMode = FontRenderer::kThreshold;
    const std::u16string_view all(text);
    // A size of 0 or less leaves the face at the size it had, so its widths are not the size's.
    // Texts longer than any formatted one are not kept, which bounds what the kept texts hold.
    if (size <= 0 || all.size() > kMaxTextUnits || HasColourTag(all))
        return FontRenderer::Measure(font, x, y, colour, all);

    // The width depends on the font and its load and the size; not on x, nor on the colour. Which
    // lines are reached depends on y and the clip rectangle's top and bottom; a text of one line
    // stays on its baseline, so for it only whether that line is reached counts, and the texts
    // measured on their own and in the menu layout share their measurements.
    const bool oneLine = all.find(u'\n') == std::u16string_view::npos;
    const int64_t baseline = y;
    const bool reached = baseline <= FontRenderer::ClipBottom && baseline + 16 >= FontRenderer::ClipTop;
    const int64_t fields[] = {static_cast<int64_t>(reinterpret_cast<uintptr_t>(font)),
                              static_cast<int64_t>(font->LoadNumber()),
                              size,
                              oneLine,
                              oneLine ? reached : baseline,
                              oneLine ? 0 : FontRenderer::ClipTop,
                              oneLine ? 0 : FontRenderer::ClipBottom};
    const std::string key = TextKey(fields, all);
    if (const Measured* known = MeasuredTexts().Find(key)) {
        font->lineStartX = x;
        font->penX = x + known->width;
        font->penY = y + known->linesDown;
        font->colour = colour;
        font->lastLineWidth = known->width;
        return known->width;
    }
    const int width = FontRenderer::Measure(font, x, y, colour, all);
    Measured& measured = MeasuredTexts().Add(key);
    measured.width = width;
    measured.linesDown = font->penY - y;
    return width;
}

void ForgetCachedSurface() {
    g_textCacheLast = nullptr;
    RefusedNames().clear();
}

}  // namespace TextDrawing

int MeasureTextWidth(FontRenderer* font, int size, uint32_t colour, const char16_t* text) {
    if (!font || !text) return 0;
    // Nothing is drawn on the scratch bitmap: its height bounds the lines that count.
    static Bitmap scratch(400, 100, 32);
    ScopedFontTarget target(&scratch);
    return TextDrawing::MeasureOnTarget(font, size, 0, size, colour, text);
}

int DrawTextDirectArgs(Surface* target, FontRenderer* font, int size, int align, int x, int y,
                       uint32_t colour, const char16_t* format, const WideArg* args, size_t count) {
    char16_t text[kMaxTextUnits + 1];
    if (!font || !FormatText(text, &size, format, args, count)) return 0;
    if (!target) return MeasureTextWidth(font, size, colour, text);

    const std::string key = DrawnKey(font, size, align, x, y, colour, text);
    DrawnText* drawn = RecentTexts().Find(key);
    Bitmap image;
    if (drawn) {
        if (!TheRenderer.CopySurfaceToImage(&image, target, &drawn->box)) return drawn->width;
        if (SamePixels(image, drawn->under)) {
            TheRenderer.CopyImageToSurface(&drawn->drawn, target, drawn->box.left, drawn->box.top, false);
            return drawn->width;
        }
    } else {
        const int w = MeasureTextWidth(font, size, colour, text);
        const int left = AlignedLeft(x, w, align);
        const Rect box{left, y, left + w + 10, AddLineHeight(y, size)};
        if (!TheRenderer.CopySurfaceToImage(&image, target, &box)) return w;
        drawn = &RecentTexts().Add(key);
        drawn->width = w;
        drawn->box = box;
    }
    drawn->under.CopyFrom(image);
    DrawShadowedText(&image, font, size, colour, text);
    TheRenderer.CopyImageToSurface(&image, target, drawn->box.left, drawn->box.top, false);
    drawn->drawn.CopyFrom(image);
    return drawn->width;
}

void DrawTextCachedArgs(Surface* target, FontRenderer* font, int size, int align, int x, int y,
                        uint32_t colour, const char16_t* format, const WideArg* args, size_t count) {
    char16_t text[kMaxTextUnits + 1];
    if (!font || !target || !FormatText(text, &size, format, args, count)) return;
    const std::string name =
        TextDrawing::CacheName(font, size, colour, text, GameEpisode::CurrentLevelName(), x, y);
    Surface* surface = TheRenderer.FindSurface(name.c_str(), nullptr);
    if (!surface) {
        if (RefusedNames().count(name)) return;
        const int e = MeasureTextWidth(font, size, colour, text) + 10;
        const int h = AddLineHeight(0, size);
        const int left = AlignedLeft(x, e, align);
        Bitmap image;
        const Rect box{left, y, left + e, AddLineHeight(y, size)};
        if (!TheRenderer.CopySurfaceToImage(&image, target, &box)) return;
        DrawShadowedText(&image, font, size, colour, text);
        surface = TheRenderer.CreateSurface(name.c_str(), e, h);
        if (!surface) {
            RefusedNames().insert(name);
            return;
        }
        TheRenderer.CopyImageToSurface(&image, surface, 0, 0, false);
        if (g_textCacheReplaceLast) {
            if (g_textCacheLast) TheRenderer.ReleaseSurface(&g_textCacheLast);
            g_textCacheLast = surface;
        }
    }
    TheRenderer.DrawSurface(target, AlignedLeft(x, surface->Width(), align), y, surface, nullptr, 0);
}

Rect DrawTextParagraph(Surface* target, FontRenderer* font, int size, uint32_t colour, Rect box,
                       const char16_t* text) {
    if (!text) return box;
    text = TextDrawing::ApplySizePrefix(text, &size);
    const std::u16string_view all(text, std::min(WideLength(text), kMaxTextUnits));

    struct Word {
        std::u16string text;
        int width;
    };
    static std::vector<Word> words;
    words.clear();
    // A run of two or more spaces at the end leaves a last, empty word, as the lines have always
    // been set.
    size_t p = 0;
    while (p < all.size()) {
        while (p < all.size() && all[p] == u' ') ++p;
        const size_t start = p;
        while (p < all.size() && all[p] != u' ') ++p;
        words.push_back(Word{std::u16string(all.substr(start, p - start)), 0});
        if (p < all.size()) ++p;
    }
    for (Word& word : words) word.width = MeasureTextWidth(font, size, colour, word.text.c_str());

    const int64_t boxWidth = int64_t{box.right} - box.left;
    const int top = box.top;
    int h = 0;
    size_t k = 0;
    while (k < words.size()) {
        int64_t sum = 0;
        size_t taken = 0;
        while (k + taken < words.size() && sum < boxWidth) sum += words[k + taken++].width + 5;
        if (taken == 0) sum += words[k + taken++].width + 5;
        int64_t spare = 0;
        if (sum >= boxWidth) {
            if (taken > 1) sum -= words[k + --taken].width + 5;
            spare = boxWidth - sum;
        }
        int64_t offset = 0;
        for (size_t i = 0; i < taken; ++i) {
            const Word& word = words[k + i];
            const int64_t wordX =
                box.left + offset + static_cast<int64_t>(i) * spare / static_cast<int64_t>(taken);
            DrawTextDirect(target, font, size, kAlignLeft, static_cast<int>(wordX), top + h, colour, u"%s",
                           word.text);
            offset += word.width + 5;
        }
        h = AddLineHeight(h, size);
        box.top = AddLineHeight(box.top, size);
        k += taken;
    }
    return box;
}
