#include "platform/FontRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestSupport.h"
#include "platform/FileLayerTestSupport.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_font.Load(kFontPath));
        m_font.SetSize(16);
        m_target.Create(120, 60, 32);
        m_target.Clear();
        FontRenderer::SetTarget(&m_target);
    }
    void TearDown() override { FontRenderer::SetTarget(nullptr); }

    // The width of a one-line text as Printf measures it.
    int Width(const char16_t* text) {
        Bitmap scratch(400, 60, 32);
        FontRenderer::SetTarget(&scratch);
        FontRenderer::Printf(&m_font, 0, 30, 0xFFFFFFFF, u"%s", text);
        FontRenderer::SetTarget(&m_target);
        return m_font.lastLineWidth;
    }

    int CountPixels(const Bitmap& bitmap) const {
        int n = 0;
        for (int i = 0; i < bitmap.width * bitmap.height; ++i) n += bitmap.Pixels32()[i] != 0;
        return n;
    }

    FontRenderer m_font;
    Bitmap m_target;
};

TEST(FontRendererRuleTest, CoverageThresholdsOfBothModes) {
    const uint32_t old = 0x10204080, colour = 0x40FF0000;
    struct Case {
        int mode, coverage;
        uint32_t expected;
    };
    const Case cases[] = {
        {FontRenderer::kBlend, 0, old},
        {FontRenderer::kBlend, 224, colour},
        {FontRenderer::kBlend, 255, colour},
        // 223: each channel (old * 32 + colour * 223) >> 8, alpha 255.
        {FontRenderer::kBlend, 223,
         0xFF000000u | (((0x20u * 32 + 0xFFu * 223) >> 8) << 16) | (((0x40u * 32) >> 8) << 8) |
             ((0x80u * 32) >> 8)},
        {FontRenderer::kThreshold, 64, old},
        {FontRenderer::kThreshold, 65, 0x41FF0000},
        {FontRenderer::kThreshold, 255, 0xFFFF0000},
        {2, 255, old},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FontRenderer::BlendCoverage(old, colour, c.coverage, c.mode))
            << c.mode << " " << c.coverage;
}

// A font that cannot be used is logged once, with its name and what is wrong with it.
TEST_F(FontRendererTest, LoadFailsWithoutAUsableFont) {
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "junk.ttf", std::string(300, 'x'));
    FontRenderer font;
    EXPECT_FALSE(font.Load((dir / "missing.ttf").c_str()));
    EXPECT_FALSE(font.Load((dir / "junk.ttf").c_str()));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(log.Count("FontRenderer::Load( " + (dir / "missing.ttf").string() + " ). File not found\n"), 1);
    EXPECT_EQ(log.Count("FontRenderer::Load( " + (dir / "junk.ttf").string() + " ). Not a font file"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    font.SetSize(12);
    EXPECT_EQ(0, font.DrawGlyph(u'A'));
    FontRenderer::Printf(&font, 0, 20, 0xFFFFFFFF, u"text");
    EXPECT_EQ(0, CountPixels(m_target));
}

TEST_F(FontRendererTest, ColourTagHoldsAcrossLineFeeds) {
    m_font.renderMode = FontRenderer::kBlend;
    FontRenderer::Printf(&m_font, 2, 20, 0xFFFFFFFF, u"<0xFF0000>Red\nRed");
    EXPECT_EQ(0x00FF0000u, m_font.colour);
    int full = 0, lower = 0;
    for (int y = 0; y < m_target.height; ++y)
        for (int x = 0; x < m_target.width; ++x) {
            const uint32_t p = m_target.Pixels32()[y * m_target.width + x];
            if (p == 0) continue;
            EXPECT_EQ(0u, p & 0x0000FFFF) << x << "," << y;  // never green or blue: never white
            if (p == 0x00FF0000)
                ++full;  // full coverage writes the colour, alpha 0
            else
                EXPECT_EQ(0xFFu, p >> 24);  // partial coverage blends with alpha 255
            if (y > 24) ++lower;
        }
    EXPECT_GT(full, 10);
    EXPECT_GT(lower, 10);
    // The tag is not drawn: the last line is as wide as "Red".
    EXPECT_EQ(Width(u"Red"), m_font.lastLineWidth);
}

TEST_F(FontRendererTest, ALessThanSignWithoutATagIsDrawn) {
    const int a = Width(u"A"), lt = Width(u"<"), b = Width(u"B");
    EXPECT_GT(lt, 0);
    EXPECT_EQ(a + lt + b, Width(u"A<B"));
}

TEST_F(FontRendererTest, TagAtTheEndOfTheTextStopsThere) {
    // A longer text first leaves its units in the shared buffer behind the next one's terminator.
    FontRenderer::Printf(&m_font, 0, 20, 0xFFFFFFFF, u"WWWWWWWWWWWWWWWW");
    m_target.Clear();
    FontRenderer::Printf(&m_font, 0, 20, 0xFFFFFFFF, u"ab<0xFF");
    EXPECT_EQ(0xFFu, m_font.colour);
    EXPECT_EQ(Width(u"ab"), m_font.lastLineWidth);
    FontRenderer::Printf(&m_font, 0, 20, 0xFFFFFFFF, u"ab<0x");
    EXPECT_EQ(Width(u"ab"), m_font.lastLineWidth);
}

TEST_F(FontRendererTest, SecondLineStartsAtLineStartPixelSizePlusTwoLower) {
    FontRenderer::Printf(&m_font, 5, 20, 0xFFFFFFFF, u"\uFEFFab\r\nde");
    EXPECT_EQ(Width(u"de"), m_font.lastLineWidth);

    Bitmap separate(120, 60, 32);
    separate.Clear();
    FontRenderer::SetTarget(&separate);
    FontRenderer::Printf(&m_font, 5, 20, 0xFFFFFFFF, u"ab");
    FontRenderer::Printf(&m_font, 5, 20 + 16 + 2, 0xFFFFFFFF, u"de");
    EXPECT_EQ(0, std::memcmp(separate.pixels, m_target.pixels, static_cast<size_t>(m_target.size)));
}

TEST_F(FontRendererTest, ThresholdModeWritesTheColourWithCoverageAsAlpha) {
    m_font.renderMode = FontRenderer::kThreshold;
    FontRenderer::Printf(&m_font, 2, 20, 0xFF123456, u"Wide");
    int written = 0;
    for (int i = 0; i < m_target.width * m_target.height; ++i) {
        const uint32_t p = m_target.Pixels32()[i];
        if (p == 0) continue;
        ++written;
        EXPECT_EQ(0x123456u, p & 0x00FFFFFF);
        EXPECT_GT(p >> 24, 64u);
    }
    EXPECT_GT(written, 20);
}

TEST_F(FontRendererTest, TextOutsideTheTargetDrawsNothing) {
    FontRenderer::Printf(&m_font, 0, m_target.height + 1, 0xFFFFFFFF, u"below");
    EXPECT_EQ(0, m_font.lastLineWidth);
    // A line whose baseline + 16 is above the top is skipped without moving the pen.
    FontRenderer::Printf(&m_font, 0, -17, 0xFFFFFFFF, u"above");
    EXPECT_EQ(0, m_font.lastLineWidth);
    EXPECT_EQ(0, CountPixels(m_target));
}

TEST_F(FontRendererTest, ALongTextIsCutToTheSharedBuffer) {
    const std::u16string longText(9000, u'x');
    FontRenderer::Printf(&m_font, 0, 20, 0xFFFFFFFF, u"%s", longText);
    EXPECT_EQ(static_cast<size_t>(FontRenderer::kTextBufferSize - 1), WideLength(FontRenderer::TextBuffer));
    // The shared buffer itself may be the argument of the next text.
    FontRenderer::Printf(&m_font, 0, 20, 0xFFFFFFFF, u"ab%s", FontRenderer::TextBuffer);
    EXPECT_EQ(u"abxx", std::u16string(FontRenderer::TextBuffer, 4));
}

TEST_F(FontRendererTest, GlyphsAreClippedAtTheTargetsEdges) {
    // The same text drawn 6 pixels further right and down into a larger bitmap shows what the
    // clipped drawing must hold inside the target.
    Bitmap reference(m_target.width + 12, m_target.height + 12, 32);
    reference.Clear();
    FontRenderer::SetTarget(&reference);
    FontRenderer::Printf(&m_font, 0, 14, 0xFFFFFFFF, u"MW");
    FontRenderer::Printf(&m_font, 108, m_target.height + 4, 0xFFFFFFFF, u"gyW");
    FontRenderer::SetTarget(&m_target);
    FontRenderer::Printf(&m_font, -6, 8, 0xFFFFFFFF, u"MW");
    // Descenders cross the bottom edge; the W crosses the right edge.
    FontRenderer::Printf(&m_font, 102, m_target.height - 2, 0xFFFFFFFF, u"gyW");
    int drawn = 0;
    for (int y = 0; y < m_target.height; ++y)
        for (int x = 0; x < m_target.width; ++x) {
            const uint32_t p = m_target.Pixels32()[y * m_target.width + x];
            ASSERT_EQ(reference.Pixels32()[(y + 6) * reference.width + x + 6], p) << x << "," << y;
            drawn += p != 0;
        }
    EXPECT_GT(drawn, 20);
}

}  // namespace

// Measuring leaves the font as drawing the same text at the same place leaves it (last line width,
// pen, colour), for texts of every kind and for lines inside, above and below the target, and
// leaves the target's pixels alone. Drawing is the reference: it rasterises every glyph reached.
TEST_F(FontRendererTest, MeasuringLeavesWhatDrawingLeavesWithoutDrawing) {
    const std::u16string longText(9000, u'W');  // cut where the text buffer ends
    const std::u16string manyLines = [] {
        std::u16string text;
        for (int i = 0; i < 12; ++i)
            text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\n";
        return text;
    }();
    const std::u16string texts[] = {
        u"",
        u" ",
        u"     ",
        u"Play",
        u"High scores",
        u"\n",
        u"Longer line\nWord",
        u"ends with a break\n",
        u"\r\n\r\n",
        u"\uFEFFab\r\nde",
        u"<0xFF0000>Red\nRed",
        u"ab<0xFF",
        u"ab<0x",
        u"<0x>x",
        std::u16string(u"\uE000\uFFFF") + char16_t{0xD800},  // not in the font: its missing-glyph box
        u"caf\u00e9 \u20ac\u2026 \u0416\u4e2d",
        u"tab\there",
        u"50%d %s",
        longText,
        manyLines,
    };
    struct Place {
        int size, x, y, targetHeight;
    } const places[] = {
        {16, 0, 30, 60},  {30, 1, 40, 60},  {12, -6, 8, 60}, {20, 5, 61, 60},
        {20, 0, -17, 60}, {20, 0, -30, 60}, {40, 3, 0, 60},  {16, 0, 30, 500},
    };
    for (const Place& place : places) {
        for (const std::u16string& text : texts) {
            SCOPED_TRACE(testing::Message()
                         << "size " << place.size << " at " << place.x << "," << place.y << " on height "
                         << place.targetHeight << ", text of " << text.size() << " units from U+" << std::hex
                         << (text.empty() ? 0 : static_cast<unsigned>(text[0])));
            Bitmap target(120, place.targetHeight, 32);
            FontRenderer::SetTarget(&target);
            m_font.SetSize(place.size);
            m_font.renderMode = FontRenderer::kThreshold;
            FontRenderer::Printf(&m_font, place.x, place.y, 0xFF00FF00, u"%s", text);
            const int width = m_font.lastLineWidth, penX = m_font.penX, penY = m_font.penY;
            const uint32_t colour = m_font.colour;

            target.Clear();
            m_font.lastLineWidth = m_font.penX = m_font.penY = -1;
            EXPECT_EQ(width, FontRenderer::Measure(&m_font, place.x, place.y, 0xFF00FF00, text));
            EXPECT_EQ(width, m_font.lastLineWidth);
            EXPECT_EQ(penX, m_font.penX);
            EXPECT_EQ(penY, m_font.penY);
            EXPECT_EQ(place.x, m_font.lineStartX);
            EXPECT_EQ(colour, m_font.colour);
            EXPECT_EQ(0, CountPixels(target));
        }
    }
}

// A zero unit ends the text, as it ends what "%s" formats; and without a font nothing is measured.
TEST_F(FontRendererTest, MeasuringStopsAtAZeroUnit) {
    const std::u16string withZero(u"ab\0cd", 5);
    EXPECT_EQ(Width(u"ab"), FontRenderer::Measure(&m_font, 0, 30, 0xFFFFFFFF, withZero));
    EXPECT_EQ(0, FontRenderer::Measure(nullptr, 0, 30, 0xFFFFFFFF, u"ab"));
    FontRenderer unloaded;
    EXPECT_EQ(0, FontRenderer::Measure(&unloaded, 4, 30, 0xFFFFFFFF, u"ab"));
    EXPECT_EQ(4, unloaded.penX);
}

// Sizes at which the rasteriser refuses glyphs: a glyph that cannot be drawn gives no advance when
// measured either, and a large one that can be drawn gives its advance.
TEST_F(FontRendererTest, MeasuringHugeGlyphsAgreesWithDrawingThem) {
    Bitmap target(120, 60, 32);
    for (int size : {3000, 40000}) {
        SCOPED_TRACE(size);
        FontRenderer::SetTarget(&target);
        m_font.SetSize(size);
        FontRenderer::Printf(&m_font, 0, 30, 0xFFFFFFFF, u"%s", u"W.");
        const int drawn = m_font.lastLineWidth;
        EXPECT_EQ(drawn, FontRenderer::Measure(&m_font, 0, 30, 0xFFFFFFFF, u"W."));
        if (size == 3000) {
            EXPECT_GT(drawn, 0);
        }
    }
}
