// The playing screen's drawing on the null display: panel texts, the target pattern and the
// destination markers.
#include "game/playing/PlayingScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "SubPageFixture.h"
#include "engine/scene/Engine.h"
#include "game/field/Playfield.h"

namespace {

struct Box {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class PlayingScreenTest : public subpage_test::SubPageScene {
  protected:
    void SetUp() override {
        SubPageScene::SetUp();
        GoTo("Level_01_00");
        Store(nullptr, &GamePage::Draw);
    }

    // The back buffer after one draw of the playing screen on a black screen.
    std::vector<uint32_t> DrawOnce() {
        Graphics::BackBuffer->Fill(0);
        GamePage::Draw(Graphics::BackBuffer);
        const uint32_t* p = Graphics::BackBuffer->Pixels();
        return std::vector<uint32_t>(p, p + 800 * 600);
    }
    // Every pixel that differs between two screens lies in one of the boxes, and each box holds one.
    static void ExpectChangesOnlyIn(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                    const std::vector<Box>& boxes) {
        std::vector<bool> touched(boxes.size(), false);
        int outside = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (a[y * 800 + x] == b[y * 800 + x]) continue;
                bool inBox = false;
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (boxes[i].Holds(x, y)) touched[i] = inBox = true;
                if (!inBox) ++outside;
            }
        EXPECT_EQ(outside, 0);
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_TRUE(touched[i]) << "box " << i;
    }
};

TEST_F(PlayingScreenTest, ScoreAndLevelAreDrawnInThePanelAndNowhereElse) {
    g_playfield.NewGame(kGameLines);
    const std::vector<uint32_t> before = DrawOnce();
    g_playfield.score = 98765;
    g_playfield.level = 47;
    const std::vector<uint32_t> after = DrawOnce();
    // The level number's row near the top, the score's row below the "Scores" label.
    ExpectChangesOnlyIn(before, after, {{590, 22, 790, 60}, {590, 250, 790, 290}});
}

TEST_F(PlayingScreenTest, InTheSecondGameTheScoreStandsAboveItsLabel) {
    g_playfield.NewGame(kGameSquares);
    g_playfield.pattern.state = 0;
    g_playfield.pattern.time = Engine::GetTime() + 100000;
    const std::vector<uint32_t> before = DrawOnce();
    g_playfield.score = 98765;
    const std::vector<uint32_t> after = DrawOnce();
    ExpectChangesOnlyIn(before, after, {{590, 185, 790, 230}});
}

TEST_F(PlayingScreenTest, ThePatternShowsItsColoursAndLeavesEmptyCellsEmpty) {
    Sprite("DISAPPEARG", 40, 40, 0x00AA00);
    Sprite("DISAPPEARR", 40, 40, 0xCC0000);
    g_playfield.NewGame(kGameSquares);
    PlayfieldPattern& pattern = g_playfield.pattern;
    std::memset(pattern.cells, 0, sizeof pattern.cells);
    pattern.cells[0][0] = 1;
    pattern.cells[2][2] = 5;
    pattern.state = 1;
    DrawOnce();
    // N = 3: the pattern covers 653 to 728 by 273 to 348, each sprite only its 25 x 25 square.
    EXPECT_EQ(Pixel(653, 273), 0x00AA00u);
    EXPECT_EQ(Pixel(677, 297), 0x00AA00u);
    EXPECT_EQ(Pixel(678, 273), 0u);
    EXPECT_EQ(Pixel(690, 310), 0u);
    EXPECT_EQ(Pixel(703, 323), 0xCC0000u);
    EXPECT_EQ(Pixel(727, 347), 0xCC0000u);
    EXPECT_EQ(Pixel(728, 323), 0u);
    EXPECT_EQ(pattern.time, Engine::GetTime() + 2000);
}

TEST_F(PlayingScreenTest, AHiddenPatternShowsOnceItsTimeHasPassed) {
    g_playfield.NewGame(kGameSquares);
    PlayfieldPattern& pattern = g_playfield.pattern;
    pattern.state = 0;
    pattern.time = Engine::GetTime() + 20;
    DrawOnce();
    EXPECT_EQ(pattern.state, 0);
    m_clock->Advance(21);
    DrawOnce();
    EXPECT_EQ(pattern.state, 1);
    // "Combo" blinks until its time, then the pattern hides for ten seconds.
    pattern.state = 2;
    pattern.time = Engine::GetTime() + 5;
    m_clock->Advance(6);
    DrawOnce();
    EXPECT_EQ(pattern.state, 0);
    EXPECT_EQ(pattern.time, Engine::GetTime() + 10000);
}

TEST_F(PlayingScreenTest, ACellThatSeveralPiecesHeadForCyclesThroughTheirKinds) {
    Sprite("DISAPPEARP", 30, 30, 0x800080);
    Sprite("DISAPPEARR", 30, 30, 0xCC0000);
    g_playfield.NewGame(kGameLines);
    DestinationMarks& marks = g_playfield.marks[3][4];
    marks.count = 3;
    marks.kinds[0] = 2;
    marks.kinds[1] = 5;
    marks.kinds[2] = 2;
    // Centred in cell (3, 4) of 53-pixel cells: (3 * 53 + 14 + 33, 4 * 53 + 14 + 36).
    m_clock->Set(300 * 999);
    std::vector<uint32_t> shown;
    for (int i = 0; i < 4; ++i) {
        Graphics::BackBuffer->Fill(0);
        GamePage::DrawDestinationMarks(Graphics::BackBuffer);
        shown.push_back(Pixel(206, 262));
        EXPECT_EQ(Pixel(206 + 25, 262), 0u);
        m_clock->Advance(300);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{0x800080, 0xCC0000, 0x800080, 0x800080}));

    // No markers in the third and fourth games.
    for (GameType type : {kGameFalling, kGameGroups}) {
        g_playfield.gameType = type;
        Graphics::BackBuffer->Fill(0);
        GamePage::DrawDestinationMarks(Graphics::BackBuffer);
        EXPECT_EQ(Pixel(206, 262), 0u) << type;
    }
    marks.count = 0;
}

TEST_F(PlayingScreenTest, ThePopUpOfATopRowCellIsNeverShown) {
    g_playfield.NewGame(kGameLines);
    const std::vector<uint32_t> empty = DrawOnce();
    g_playfield.popups[0] = ScorePopup{2, 0, 50, Engine::GetTime()};
    EXPECT_EQ(DrawOnce(), empty);
    g_playfield.popups[0] = ScorePopup{2, 3, 50, Engine::GetTime() - 500};
    // Half a second in: half a cell above the top of row 3, one cell to the right.
    ExpectChangesOnlyIn(empty, DrawOnce(), {{192, 168, 260, 200}});
    g_playfield.popups[0] = ScorePopup();
}

TEST_F(PlayingScreenTest, TheSwaySpriteSwingsBetween623And715) {
    Sprite("b1", 4, 4, 0x123456);
    g_playfield.NewGame(kGameLines);
    int lowest = 10000, highest = -10000;
    for (int i = 0; i < 400; ++i) {
        DrawOnce();
        lowest = std::min(lowest, PlayingScreen::SwayX());
        highest = std::max(highest, PlayingScreen::SwayX());
        EXPECT_EQ(Pixel(PlayingScreen::SwayX(), 383), 0x123456u);
    }
    EXPECT_EQ(lowest, 623);
    EXPECT_EQ(highest, 715);
}

}  // namespace
