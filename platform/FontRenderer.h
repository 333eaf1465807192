#pragma once
// TrueType text drawn glyph by glyph through FreeType into one shared 32 bpp target bitmap.
//
// All fonts share the target, its clip rectangle and one text buffer of 8192 UTF-16 units:
// Printf formats into the buffer (FormatWide, platform/WideText.h), and DrawText draws it from the
// pen. In the text, a line feed starts a new line pixel size + 2 lower at the line-start x;
// carriage returns and byte-order marks are ignored; "<0x" followed by hexadecimal digits sets the
// colour, and the one character after the digits (normally ">") is skipped.
//
// Render mode 1 blends glyph coverage into the target; render mode 0 writes the colour where the
// coverage passes a threshold, with the coverage as alpha.
//
// Measure walks a text exactly as Printf draws it (line breaks, skipped characters, colour tags,
// the clip rectangle's top and bottom, which glyphs are reached) but only loads each glyph for
// its advance: no glyph is rasterised and no pixel of the target is read or written.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/Bitmap.h"
#include "platform/WideText.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class FontRenderer {
  public:
    static constexpr int kTextBufferSize = 8192;

    // Render modes.
    static constexpr int kThreshold = 0;
    static constexpr int kBlend = 1;

    FontRenderer() = default;
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // Reads the font through the file layer; false, with one log line naming the file and what
    // is wrong, when it cannot be read or is not a font.
    bool Load(const char* path);
    static void SetTarget(Bitmap* target);
    void SetSize(int pixels);
    // Draws one character at the pen and gives its advance in pixels.
    int DrawGlyph(char16_t ch);
    // Draws the shared text buffer from the pen.
    void DrawText();

    // Formats into the shared buffer (cut at 8191 units) and draws it with the pen at x and the
    // first line's baseline at y.
    template <typename... Args>
    static void Printf(FontRenderer* font, int x, int y, uint32_t colour, WideFormat format,
                       const Args&... args) {
        const WideArg list[] = {WideArg(args)..., WideArg()};
        PrintfArgs(font, x, y, colour, format.text, list, sizeof...(Args));
    }

    // Leaves the font's pen, colour and lastLineWidth as Printf(font, x, y, colour, u"%s", text)
    // would (text cut at 8191 units, or at a zero unit) and gives lastLineWidth, without drawing
    // and without touching the shared text buffer.
    static int Measure(FontRenderer* font, int x, int y, uint32_t colour, std::u16string_view text);

    // The pixel rule of one glyph pixel of coverage c in the given mode; gives the new pixel.
    static uint32_t BlendCoverage(uint32_t pixel, uint32_t colour, int coverage, int mode);

    bool IsLoaded() const { return m_face != nullptr; }
    // A number that no other load of any font in this run had: what this font draws stays the
    // same while the number does (0 before the first load).
    uint64_t LoadNumber() const { return m_loadNumber; }

    // Written directly by callers before drawing.
    int renderMode = kBlend;
    int pixelSize = 10;
    int lineStartX = 0;
    int penX = 0;
    int penY = 0;
    uint32_t colour = 0x00FFFFFF;
    int lastLineWidth = 0;

    // Shared by all fonts.
    static Bitmap* Target;
    static int ClipLeft, ClipTop, ClipRight, ClipBottom;
    static char16_t TextBuffer[kTextBufferSize];

  private:
    static void PrintfArgs(FontRenderer* font, int x, int y, uint32_t colour, std::u16string_view format,
                           const WideArg* args, size_t count);
    // The advance DrawGlyph would give for the character, leaving the pen where DrawGlyph would.
    int AdvanceGlyph(char16_t ch);
    // Walks text from the pen as DrawText does; each glyph reached is drawn, or only advanced over.
    template <bool kDraw>
    void WalkText(const char16_t* text);
    void Unload();

    uint64_t m_loadNumber = 0;
    // The pixel size the face is set to (0: none yet), and the advances AdvanceGlyph gave at a
    // size, by size and character: a glyph's hinted advance at a size never changes, and loading
    // it again runs the hinter again.
    int m_faceSize = 0;
    std::unordered_map<uint32_t, int> m_advances;
    uint8_t* m_fontData = nullptr;
    int m_fontSize = 0;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};

extern FontRenderer MenuFont;
extern FontRenderer TextFont;
