// The run folder's two fonts: both load through the font renderer, hold a glyph for every
// character the game shows, and every text fits the room it has where it is drawn, measured as
// the game measures it (threshold mode, the width of the pen's advance).

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>
#include <vector>

#include "data/RunFolder.h"
#include "game/DataNames.h"
#include "game/menus/Menu.h"
#include "game/menus/TextDrawing.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/FontRenderer.h"
#include "platform/TextTable.h"

namespace {

// A score of seven digits: more than any game reaches.
constexpr int kLongestScore = 9999999;

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return out;
}

class RunFolderFontTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_folder::Open()) << run_folder::Path();
        static const bool s_textsLoaded = [] {
            TextTable::Clear();
            return TextTable::LoadAll();
        }();
        ASSERT_TRUE(s_textsLoaded);
        static const bool s_fontsLoaded =
            s_fonts[0].Load(DataNames::kMenuFontPath) && s_fonts[1].Load(DataNames::kTextFontPath);
        ASSERT_TRUE(s_fontsLoaded);
        ASSERT_TRUE(m_scratch.Create(800, 100, 32));
        FontRenderer::SetTarget(&m_scratch);
    }

    void TearDown() override { FontRenderer::SetTarget(nullptr); }

    static FontRenderer& FontFor(DataNames::Font font) {
        return s_fonts[font == DataNames::Font::Menu ? 0 : 1];
    }

    // The width the game's measuring gives: the last line's pen advance in threshold mode.
    int Measure(DataNames::Font font, int size, std::u16string_view text, bool takesNumber) {
        FontRenderer& renderer = FontFor(font);
        renderer.renderMode = FontRenderer::kThreshold;
        renderer.SetSize(size);
        if (takesNumber) {
            FontRenderer::Printf(&renderer, 0, size, 0xFFFFFFFF, WideFormat(text), kLongestScore);
        } else {
            FontRenderer::Printf(&renderer, 0, size, 0xFFFFFFFF, u"%s", text);
        }
        return renderer.lastLineWidth;
    }

    // Lines of a paragraph set as the game sets it: words split at blanks, taken while the sum
    // of (width + 5) stays below the box width before each take, at least one word a line.
    int ParagraphLines(DataNames::Font font, int size, int boxWidth, std::u16string_view text) {
        std::vector<int> widths;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && text[i] == u' ') {
                ++i;
            }
            std::size_t end = i;
            while (end < text.size() && text[end] != u' ') {
                ++end;
            }
            if (end > i) {
                widths.push_back(Measure(font, size, text.substr(i, end - i), false));
            }
            i = end;
        }
        int lines = 0;
        std::size_t first = 0;
        while (first < widths.size()) {
            int sum = 0;
            std::size_t taken = 0;
            while (first + taken < widths.size() && sum < boxWidth) {
                sum += widths[first + taken] + 5;
                ++taken;
            }
            if (sum >= boxWidth && taken > 1) {
                --taken;
            }
            first += taken;
            ++lines;
        }
        return lines;
    }

    static FontRenderer s_fonts[2];
    Bitmap m_scratch;
};

FontRenderer RunFolderFontTest::s_fonts[2];

TEST_F(RunFolderFontTest, BothFontsHoldEveryCharacterShown) {
    std::set<char16_t> shown;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        shown.insert(c);  // typed names, the "+" and "-" items, digits and the cursor "|"
    }
    for (const char16_t* text = DataNames::kWebAddressText; *text != 0; ++text) {
        shown.insert(*text);
    }
    for (const DataNames::TextUse& use : DataNames::kTextUses) {
        const char16_t* value = TextTable::Lookup(use.key);
        ASSERT_NE(value, nullptr) << Narrow(use.key);
        for (const char16_t* c = value; *c != 0; ++c) {
            shown.insert(*c);
        }
    }
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* path : {DataNames::kMenuFontPath, DataNames::kTextFontPath}) {
        SCOPED_TRACE(path);
        FileData file;
        ASSERT_TRUE(file.Load(path));
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, file.data, file.size, 0, &face), 0);
        for (char16_t c : shown) {
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u)
                << "no glyph for U+" << std::hex << static_cast<unsigned>(c);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

TEST_F(RunFolderFontTest, EveryTextFitsWhereItIsDrawn) {
    for (const DataNames::TextUse& use : DataNames::kTextUses) {
        SCOPED_TRACE(Narrow(use.key) + " at size " + std::to_string(use.size));
        const char16_t* value = TextTable::Lookup(use.key);
        ASSERT_NE(value, nullptr);
        if (use.maxLines == 0) {
            const int width = Measure(use.font, use.size, value, use.takesNumber);
            EXPECT_GT(width, 0);
            EXPECT_LE(width, use.maxWidth);
        } else {
            EXPECT_LE(ParagraphLines(use.font, use.size, use.maxWidth, value), use.maxLines);
        }
    }
}

TEST_F(RunFolderFontTest, DisplayModeItemIsMeasuredForItsWiderText) {
    // The options page measures the display-mode item's hit box once, for "Menu_Off", and then
    // shows "Menu_On" in it as well.
    const char16_t* on = TextTable::Lookup(u"Menu_On");
    const char16_t* off = TextTable::Lookup(u"Menu_Off");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_LE(Measure(DataNames::Font::Menu, 32, on, false), Measure(DataNames::Font::Menu, 32, off, false));
}

// Measuring without drawing gives, for every text of the data set and every word of it in both
// fonts at every size the game uses, the width that drawing the text gives (asked twice, so the
// second answer comes from the texts measured lately), where texts are measured on their own and
// where the menu layout measures them.
TEST_F(RunFolderFontTest, MeasuringWithoutDrawingGivesTheDrawnWidthOfEveryText) {
    std::set<int> sizes = {Menu::DefaultNormal.size, Menu::DefaultSelect.size, Menu::DefaultDisabled.size};
    for (const DataNames::TextUse& use : DataNames::kTextUses) {
        sizes.insert(use.size);
    }
    std::set<std::u16string> texts;
    for (const TextEntry& entry : TextTable::Entries()) {
        const std::u16string_view value(entry.value);
        texts.emplace(value);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= value.size(); ++i) {
            if (i == value.size() || value[i] == u' ') {
                texts.emplace(value.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    ASSERT_GT(texts.size(), 100u);

    // The drawing reference: Printf with the pen at (x, y) on a target of the given height.
    auto drawn = [](FontRenderer& font, int size, int x, int y, int height, const std::u16string& text) {
        Bitmap target(800, height, 32);
        FontRenderer::SetTarget(&target);
        font.SetSize(size);
        font.renderMode = FontRenderer::kThreshold;
        FontRenderer::Printf(&font, x, y, 0xFFFFFFFF, u"%s", text);
        FontRenderer::SetTarget(nullptr);
        return font.lastLineWidth;
    };
    int mismatches = 0;
    for (DataNames::Font which : {DataNames::Font::Menu, DataNames::Font::Text}) {
        FontRenderer& font = FontFor(which);
        for (int size : sizes) {
            for (const std::u16string& text : texts) {
                SCOPED_TRACE(Narrow(text) + " at size " + std::to_string(size));
                const int alone = drawn(font, size, 0, size, 100, text);
                for (int round = 0; round < 2; ++round) {
                    const int measured = MeasureTextWidth(&font, size, 0xFFFFFFFF, text.c_str());
                    EXPECT_EQ(alone, measured);
                    mismatches += alone != measured;
                }
                // The layout canvas: 2 x size high, the pen at x 1 and the baseline at 4 x size / 3.
                Bitmap canvas(800, 2 * size, 32);
                const int laid = drawn(font, size, 1, 4 * size / 3, 2 * size, text);
                FontRenderer::SetTarget(&canvas);
                const int measured =
                    TextDrawing::MeasureOnTarget(&font, size, 1, 4 * size / 3, 0xFF00FF00, text.c_str());
                FontRenderer::SetTarget(nullptr);
                EXPECT_EQ(laid, measured);
                mismatches += laid != measured;
                if (mismatches > 10) {
                    FAIL() << "more than 10 widths differ";
                }
            }
        }
    }
}

}  // namespace
