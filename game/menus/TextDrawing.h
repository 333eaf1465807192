#pragma once
// The game's text drawing on top of FontRenderer: measuring, shadowed text drawn straight onto a
// surface, shadowed text kept as a named surface of the renderer and reused on later frames, and
// justified paragraphs set word by word into a box.
//
// A text is drawn over a copy of what already lies on the target, so anti-aliased edges blend
// with the real background; a cached text keeps the background it was first drawn on, which is
// why the level's name and the position belong to the cache name. A format may begin with a size
// prefix "<digits>", which replaces the size argument. Formats go through FormatWide, so a
// conversion without an argument of its type is written out literally; texts that must never be
// read as formats (names, typed fields, words) are passed as the argument of "%s".

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FontRenderer.h"
#include "platform/Graphics.h"
#include "platform/WideText.h"

extern int g_textShadowOffset;
extern uint32_t g_textShadowColour;
extern uint8_t g_textCacheReplaceLast;
extern Surface* g_textCacheLast;

// Alignment codes of the drawing functions.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;

// The width of the last line of text at that size; 0 for a null text or font.
int MeasureTextWidth(FontRenderer* font, int size, uint32_t colour, const char16_t* text);

int DrawTextDirectArgs(Surface* target, FontRenderer* font, int size, int align, int x, int y,
                       uint32_t colour, const char16_t* format, const WideArg* args, size_t count);
void DrawTextCachedArgs(Surface* target, FontRenderer* font, int size, int align, int x, int y,
                        uint32_t colour, const char16_t* format, const WideArg* args, size_t count);

// Draws now, with its top at y; gives the measured width. A null format draws nothing.
template <typename... Args>
int DrawTextDirect(Surface* target, FontRenderer* font, int size, int align, int x, int y, uint32_t colour,
                   const char16_t* format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg()};
    return DrawTextDirectArgs(target, font, size, align, x, y, colour, format, list, sizeof...(Args));
}

// Draws from the text cache, making the cached picture on first use. A null format draws nothing.
template <typename... Args>
void DrawTextCached(Surface* target, FontRenderer* font, int size, int align, int x, int y, uint32_t colour,
                    const char16_t* format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg()};
    DrawTextCachedArgs(target, font, size, align, x, y, colour, format, list, sizeof...(Args));
}

// Sets the paragraph into box and gives box with its top moved below the last line; a null text
// gives box unchanged. Words are split at spaces only and drawn literally.
Rect DrawTextParagraph(Surface* target, FontRenderer* font, int size, uint32_t colour, Rect box,
                       const char16_t* text);

namespace TextDrawing {

// Longest formatted text, in units.
inline constexpr size_t kMaxTextUnits = 1023;
// Largest size a size prefix can ask for.
inline constexpr int kMaxPrefixSize = 1000;

// The text after a size prefix "<digits>", with *size replaced by its value (cut to
// kMaxPrefixSize); the text itself when it has no such prefix.
const char16_t* ApplySizePrefix(const char16_t* text, int* size);

// The name of a text's cached picture. The text is written as the hexadecimal value of every unit,
// so different texts never share a name, whatever their case or characters.
std::string CacheName(const FontRenderer* font, int size, uint32_t colour, std::u16string_view text,
                      const std::string& levelName, int x, int y);

// The last line width of text drawn literally at (x, y) on the current font target at that size
// in threshold mode, found without drawing; the font is left at that size and mode, with its pen,
// colour and last line width as drawing would leave them. A text measured before with the same
// font (and load of it) and size, on lines the target reached alike, is answered from the texts
// measured lately.
int MeasureOnTarget(FontRenderer* font, int size, int x, int y, uint32_t colour, const char16_t* text);

// Called whenever the renderer has released all its surfaces: forgets the last replaceable text
// surface and the texts whose surface could not be made.
void ForgetCachedSurface();

}  // namespace TextDrawing
