#include "game/menus/TextDrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "MenuTestSupport.h"
#include "game/GameEpisode.h"

namespace {

using menu_test::CountLog;

class TextDrawingTest : public menu_test::MenuScene {
  protected:
    // The columns of the row band [top, bottom) in which some pixel differs from the fill.
    static std::pair<int, int> DrawnColumns(const Surface& s, int top, int bottom) {
        int first = s.Width(), last = -1;
        for (int y = std::max(0, top); y < std::min(bottom, s.Height()); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Row(y)[x] != 0) first = std::min(first, x), last = std::max(last, x);
        return {first, last};
    }
    static bool SamePixels(const Surface& a, const Surface& b) {
        return std::memcmp(a.Pixels(), b.Pixels(), static_cast<size_t>(a.Width()) * a.Height() * 4) == 0;
    }
};

TEST_F(TextDrawingTest, SizePrefixReplacesTheSizeOnlyWhenWellFormed) {
    struct Case {
        const char16_t* text;
        int size;
        const char16_t* rest;
    } const cases[] = {
        {u"<40>abc", 40, u"abc"}, {u"<40abc", 20, u"<40abc"},
        {u"<>abc", 20, u"<>abc"}, {u"<0xFF0000>Red", 20, u"<0xFF0000>Red"},
        {u"plain", 20, u"plain"}, {u"<99999999999999>x", TextDrawing::kMaxPrefixSize, u"x"},
    };
    for (const Case& c : cases) {
        int size = 20;
        const char16_t* rest = TextDrawing::ApplySizePrefix(c.text, &size);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(std::u16string(rest), std::u16string(c.rest));
    }
    // A prefixed text draws as its rest does at the prefix's size, every time.
    const int plain = MeasureTextWidth(&TextFont, 40, 0xFFFFFFFF, u"abc");
    EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 12, kAlignLeft, 0, 0, 0xFFFFFFFF, u"<40>abc"),
              plain);
    EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 12, kAlignLeft, 0, 0, 0xFFFFFFFF, u"<40>abc"),
              plain);
}

TEST_F(TextDrawingTest, MeasuringGivesTheLastLineAndNothingAboveSize100) {
    const int word = MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"Word");
    EXPECT_GT(word, 0);
    EXPECT_EQ(MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"Longer line\nWord"), word);
    EXPECT_EQ(MeasureTextWidth(&TextFont, 101, 0xFFFFFFFF, u"Word"), 0);
    EXPECT_EQ(MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, nullptr), 0);
    EXPECT_EQ(FontRenderer::Target, nullptr) << "no font is left aiming at the scratch bitmap";
}

// Measuring on a target, asked again and again at other places and on targets of other heights
// (so that some answers come from the texts measured lately), gives what drawing there gives.
TEST_F(TextDrawingTest, MeasuringOnATargetGivesWhatDrawingGivesWhereverTheLinesFall) {
    const char16_t* texts[] = {u"Play",        u"", u"  ", u"two\nlines", u"three\nlines\nhere", u"\n",
                               u"a<0xFF0000>b"};
    struct Place {
        int size, y, height;
    } const places[] = {{20, 20, 100}, {20, 26, 40}, {20, 101, 100}, {20, -17, 100}, {20, -10, 100},
                        {20, 90, 100}, {20, 60, 64}, {30, 40, 60},   {20, 20, 30}};
    for (int round = 0; round < 2; ++round) {
        for (const Place& place : places) {
            for (const char16_t* text : texts) {
                SCOPED_TRACE(testing::Message() << "size " << place.size << " at y " << place.y
                                                << " on height " << place.height << ", round " << round);
                Bitmap target(400, place.height, 32);
                FontRenderer::SetTarget(&target);
                TextFont.SetSize(place.size);
                FontRenderer::Printf(&TextFont, 3, place.y, 0xFFFFFFFF, u"%s", text);
                const int width = TextFont.lastLineWidth, penY = TextFont.penY;
                const uint32_t colour = TextFont.colour;
                EXPECT_EQ(TextDrawing::MeasureOnTarget(&TextFont, place.size, 3, place.y, 0xFFFFFFFF, text),
                          width);
                EXPECT_EQ(TextFont.lastLineWidth, width);
                EXPECT_EQ(TextFont.penX, 3 + width);
                EXPECT_EQ(TextFont.penY, penY);
                EXPECT_EQ(TextFont.colour, colour);
                EXPECT_EQ(TextFont.pixelSize, place.size);
                FontRenderer::SetTarget(nullptr);
            }
        }
    }
}

// The texts measured lately belong to one load of a font: the same font object loaded again with
// another face measures afresh.
TEST_F(TextDrawingTest, AReloadedFontIsMeasuredAfresh) {
    const char16_t* text = u"Measured twice";
    const int before = MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, text);
    ASSERT_TRUE(TextFont.Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    Bitmap scratch(400, 100, 32);
    FontRenderer::SetTarget(&scratch);
    TextFont.SetSize(20);
    FontRenderer::Printf(&TextFont, 0, 20, 0xFFFFFFFF, u"%s", text);
    FontRenderer::SetTarget(nullptr);
    const int drawn = TextFont.lastLineWidth;
    EXPECT_NE(drawn, before);
    EXPECT_EQ(MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, text), drawn);
}

TEST_F(TextDrawingTest, DirectTextIsAlignedByItsMeasuredWidth) {
    const int w = MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"Centre");
    for (int align : {kAlignLeft, kAlignCentre, kAlignRight}) {
        m_backBuffer->Fill(0);
        EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 20, align, 400, 100, 0xFFFFFFFF, u"Centre"),
                  w);
        const int left = align == kAlignLeft ? 400 : align == kAlignCentre ? 400 - w / 2 : 400 - w;
        const auto [first, last] = DrawnColumns(*m_backBuffer, 0, 600);
        EXPECT_GE(first, left) << align;
        EXPECT_LT(last, left + w + 10) << align;
        EXPECT_LE(first, left + 4) << align;
    }
}

TEST_F(TextDrawingTest, PercentSignsFromArgumentsAreDrawnAsTheyAre) {
    const int literal = MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"50%d %s");
    EXPECT_EQ(
        DrawTextDirect(m_backBuffer.get(), &TextFont, 20, kAlignLeft, 10, 10, 0xFFFFFFFF, u"%s", u"50%d %s"),
        literal);
    // A format without arguments writes its conversions out literally.
    EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 20, kAlignLeft, 10, 10, 0xFFFFFFFF, u"50%d %s"),
              literal);
    EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 20, kAlignLeft, 10, 10, 0xFFFFFFFF, u"%d", 7),
              MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"7"));
}

TEST_F(TextDrawingTest, NullTextsDrawNothing) {
    EXPECT_EQ(DrawTextDirect(m_backBuffer.get(), &TextFont, 20, kAlignLeft, 10, 10, 0xFFFFFFFF, nullptr), 0);
    DrawTextCached(m_backBuffer.get(), &TextFont, 20, kAlignLeft, 10, 10, 0xFFFFFFFF, nullptr);
    const Rect box{150, 190, 650, 550};
    const Rect out = DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, nullptr);
    EXPECT_EQ(out.top, 190);
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 0);
    EXPECT_EQ(DrawnColumns(*m_backBuffer, 0, 600).second, -1);
}

TEST_F(TextDrawingTest, TextsPartlyOffTheTargetAreClippedWithoutMoving) {
    auto reference = Surface::Create(800, 600);
    DrawTextDirect(reference.get(), &TextFont, 30, kAlignLeft, 100, 100, 0xFFFFFFFF, u"Edge");
    const int w = MeasureTextWidth(&TextFont, 30, 0xFFFFFFFF, u"Edge");
    // The same text with its box hanging over each edge of a small target.
    auto small = Surface::Create(w, 30);
    for (const auto& [x, y] : {std::pair{-w / 2, 0}, {w / 2, 0}, {0, -20}, {0, 20}, {-5, -5}}) {
        for (bool cached : {false, true}) {
            small->Fill(0);
            if (cached)
                DrawTextCached(small.get(), &TextFont, 30, kAlignLeft, x, y, 0xFFFFFFFF, u"Edge");
            else
                DrawTextDirect(small.get(), &TextFont, 30, kAlignLeft, x, y, 0xFFFFFFFF, u"Edge");
            for (int sy = 0; sy < small->Height(); ++sy)
                for (int sx = 0; sx < small->Width(); ++sx) {
                    const int rx = 100 + sx - x, ry = 100 + sy - y;
                    ASSERT_EQ(small->Row(sy)[sx], reference->Row(ry)[rx])
                        << cached << " " << x << "," << y << " at " << sx << "," << sy;
                }
        }
    }
}

TEST_F(TextDrawingTest, ATextDrawnAgainShowsWhatAFirstDrawingOverTheSamePixelsShows) {
    auto Draw = [](uint32_t under, int changedX = -1) {
        auto target = Surface::Create(300, 100);
        target->Fill(under);
        if (changedX >= 0) target->Row(30)[changedX] = 0x00ABCDEF;
        DrawTextDirect(target.get(), &TextFont, 30, kAlignLeft, 40, 10, 0xFFFFFF00, u"Again");
        return target;
    };
    const auto grey = Draw(0x00404040);
    const auto blue = Draw(0x000000A0);
    EXPECT_FALSE(SamePixels(*grey, *blue));
    for (uint32_t under : {0x00404040u, 0x00404040u, 0x000000A0u, 0x00404040u})
        EXPECT_TRUE(SamePixels(*Draw(under), under == 0x00404040u ? *grey : *blue)) << std::hex << under;
    // One pixel under the box that the text leaves alone differs: it stays as it was.
    const int w = MeasureTextWidth(&TextFont, 30, 0xFFFFFF00, u"Again");
    EXPECT_EQ(Draw(0x00404040, 40 + w + 8)->Row(30)[40 + w + 8], 0x00ABCDEFu);

    // The same font object with another font in it draws that font's picture.
    auto before = Surface::Create(300, 100);
    DrawTextDirect(before.get(), &TextFont, 30, kAlignLeft, 40, 10, 0xFFFFFF00, u"Again");
    std::filesystem::copy_file("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                               m_dir / "Data/Library/Font/other.ttf");
    FontRenderer other;
    ASSERT_TRUE(other.Load("Data\\Library\\Font\\other.ttf"));
    auto expected = Surface::Create(300, 100);
    DrawTextDirect(expected.get(), &other, 30, kAlignLeft, 40, 10, 0xFFFFFF00, u"Again");
    ASSERT_TRUE(TextFont.Load("Data\\Library\\Font\\other.ttf"));
    auto drawn = Surface::Create(300, 100);
    DrawTextDirect(drawn.get(), &TextFont, 30, kAlignLeft, 40, 10, 0xFFFFFF00, u"Again");
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    EXPECT_FALSE(SamePixels(*drawn, *before));
}

TEST_F(TextDrawingTest, CachedTextsAreKeptByTextPlaceAndLevel) {
    Surface* target = m_backBuffer.get();
    DrawTextCached(target, &TextFont, 20, kAlignCentre, 400, 90, 0xFFFFFFFF, u"Title");
    DrawTextCached(target, &TextFont, 20, kAlignCentre, 400, 90, 0xFFFFFFFF, u"Title");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 1);
    DrawTextCached(target, &TextFont, 20, kAlignCentre, 401, 90, 0xFFFFFFFF, u"Title");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 2);
    GameEpisode::ChangeLevel("Level_00_01");
    DrawTextCached(target, &TextFont, 20, kAlignCentre, 400, 90, 0xFFFFFFFF, u"Title");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 3);
    // Texts that differ only in case, or only above the low byte, are different pictures.
    DrawTextCached(target, &TextFont, 20, kAlignLeft, 180, 220, 0xFFFFFFFF, u"%s", u"bob");
    DrawTextCached(target, &TextFont, 20, kAlignLeft, 180, 220, 0xFFFFFFFF, u"%s", u"BOB");
    DrawTextCached(target, &TextFont, 20, kAlignLeft, 180, 220, 0xFFFFFFFF, u"%s", u"\u0430");
    DrawTextCached(target, &TextFont, 20, kAlignLeft, 180, 220, 0xFFFFFFFF, u"%s", u"0");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 7);
}

TEST_F(TextDrawingTest, CachedTextKeepsTheBackgroundItWasMadeOn) {
    m_backBuffer->Fill(0x00102030);
    DrawTextCached(m_backBuffer.get(), &TextFont, 20, kAlignCentre, 400, 90, 0xFFFFFFFF, u"Title");
    auto first = Surface::Create(800, 600);
    first->BltFast(0, 0, m_backBuffer.get(), nullptr, 0);
    m_backBuffer->Fill(0x00FFFFFF);
    DrawTextCached(m_backBuffer.get(), &TextFont, 20, kAlignCentre, 400, 90, 0xFFFFFFFF, u"Title");
    // The picture is aligned by its own width, text width + 10: its left edge is 5 further left.
    const int e = MeasureTextWidth(&TextFont, 20, 0xFFFFFFFF, u"Title") + 10;
    const int left = 400 - e / 2;
    EXPECT_EQ(m_backBuffer->Row(95)[left], first->Row(95)[left]);
    EXPECT_EQ(m_backBuffer->Row(95)[left], 0x00102030u);
    EXPECT_EQ(m_backBuffer->Row(95)[left - 1], 0x00FFFFFFu);
    EXPECT_EQ(m_backBuffer->Row(95)[left + e], 0x00FFFFFFu);
}

TEST_F(TextDrawingTest, ReplaceLastKeepsOneScoreSurface) {
    g_textCacheReplaceLast = 1;
    DrawTextCached(m_backBuffer.get(), &TextFont, 32, kAlignCentre, 690, 100, 0xFFFFFFFF, u"%d", 10);
    DrawTextCached(m_backBuffer.get(), &TextFont, 32, kAlignCentre, 690, 100, 0xFFFFFFFF, u"%d", 20);
    g_textCacheReplaceLast = 0;
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 1);
    EXPECT_NE(g_textCacheLast, nullptr);
    TextDrawing::ForgetCachedSurface();
    EXPECT_EQ(g_textCacheLast, nullptr);
}

TEST_F(TextDrawingTest, ASurfaceThatCannotBeMadeIsNotTriedEveryFrame) {
    const std::u16string wide(200, u'W');
    for (int i = 0; i < 5; ++i)
        DrawTextCached(m_backBuffer.get(), &TextFont, 30, kAlignCentre, 400, 90, 0xFFFFFFFF, u"%s", wide);
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 0);
    EXPECT_EQ(CountLog("wider than screen"), 1);
    TextDrawing::ForgetCachedSurface();
    DrawTextCached(m_backBuffer.get(), &TextFont, 30, kAlignCentre, 400, 90, 0xFFFFFFFF, u"%s", wide);
    EXPECT_EQ(CountLog("wider than screen"), 2) << "tried again once the surfaces were released";
}

class ParagraphTest : public TextDrawingTest {
  protected:
    int Line() const { return static_cast<int>(1.4 * 18); }
    // What one word alone at (x, y) looks like on an empty page.
    std::unique_ptr<Surface> Expected(
        const std::vector<std::pair<const char16_t*, std::pair<int, int>>>& words) {
        auto page = Surface::Create(800, 600);
        for (const auto& [word, at] : words)
            DrawTextDirect(page.get(), &TextFont, 18, kAlignLeft, at.first, at.second, 0xFFFFFFFF, u"%s",
                           word);
        return page;
    }
};

TEST_F(ParagraphTest, LinesAreFilledGreedilyAndJustified) {
    const int w = MeasureTextWidth(&TextFont, 18, 0xFFFFFFFF, u"mmmm");
    // Two words and their gaps fit with 10 to spare; the third goes to the next line.
    const Rect box{100, 100, 100 + 2 * (w + 5) + 10, 500};
    const Rect out = DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"mmmm mmmm mmmm");
    EXPECT_EQ(out.top, 100 + 2 * Line());
    EXPECT_EQ(out.left, box.left);
    EXPECT_EQ(out.bottom, box.bottom);
    auto expected =
        Expected({{u"mmmm", {100, 100}}, {u"mmmm", {100 + w + 5 + 5, 100}}, {u"mmmm", {100, 100 + Line()}}});
    EXPECT_TRUE(SamePixels(*m_backBuffer, *expected));
}

TEST_F(ParagraphTest, AWordWiderThanTheBoxStandsAlone) {
    const Rect box{100, 100, 140, 500};
    const Rect out =
        DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"a Extraordinarily b");
    EXPECT_EQ(out.top, 100 + 3 * Line());
    auto expected = Expected(
        {{u"a", {100, 100}}, {u"Extraordinarily", {100, 100 + Line()}}, {u"b", {100, 100 + 2 * Line()}}});
    EXPECT_TRUE(SamePixels(*m_backBuffer, *expected));
}

TEST_F(ParagraphTest, OnlySpacesSplitWordsAndTwoTrailingSpacesLeaveAnEmptyWord) {
    const Rect box{100, 100, 700, 500};
    EXPECT_EQ(DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"one two").top,
              100 + Line());
    EXPECT_EQ(DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"").top, 100);
    // The empty word still fits on the line.
    EXPECT_EQ(DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"one  ").top,
              100 + Line());
    // The size prefix changes the line height.
    EXPECT_EQ(DrawTextParagraph(m_backBuffer.get(), &TextFont, 18, 0xFFFFFFFF, box, u"<30>one").top,
              100 + static_cast<int>(1.4 * 30));
}

}  // namespace
