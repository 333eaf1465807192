#include <string>
#include <vector>

#include "PlayfieldFixture.h"

namespace {

struct RuleCase {
    const char* name;
    GameType type;
    int32_t level;
    std::vector<std::string> board;
    CellPos at;
    int32_t removed;
    int32_t points;
};

// gtest reports a case by its name.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

class RuleTableTest : public PlayfieldTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTableTest, RemovesAndScores) {
    const RuleCase& c = GetParam();
    StartGame(c.type);
    g_playfield.level = c.level;
    g_playfield.score = 50 * (c.level - 1) * (c.level - 1);
    const int32_t scoreBefore = g_playfield.score;
    g_playfield.pattern.state = 0;
    Board(c.board);
    g_playfield.ResolveAt(c.at.x, c.at.y);
    EXPECT_EQ(CountInState(PieceState::Disappear), c.removed);
    EXPECT_EQ(g_playfield.score - scoreBefore, c.points);
    EXPECT_EQ(CountSound("line_delete2"), c.removed > 0 ? 1 : 0);
    if (c.removed > 0) {
        EXPECT_EQ(g_playfield.popups[0].points, c.points);
        EXPECT_EQ(g_playfield.popups[0].x, c.at.x);
    }
}

// Game 1 is type 0, game 2 type 2, game 3 type 3, game 4 type 1.
const RuleCase kRuleCases[] = {
    {"LineOfFiveFromItsEnd", 0, 1, {"11111"}, {0, 0}, 5, 10},
    {"LineOfFiveFromItsMiddle", 0, 2, {"11111"}, {2, 0}, 5, 20},
    {"LineOfFourRemovesNothing", 0, 1, {"1111"}, {3, 0}, 0, 0},
    {"LineOfSixScoresFifteenPerLevel", 0, 1, {"111111"}, {5, 0}, 6, 15},
    {"CrossOfTwoLinesRemovesNine", 0, 1, {"..1..", "..1..", "11111", "..1..", "..1.."}, {2, 2}, 9, 30},
    {"Diagonal", 0, 1, {"1....", ".1...", "..1..", "...1.", "....1"}, {4, 4}, 5, 10},
    {"AntiDiagonal", 0, 1, {"....2", "...2.", "..2..", ".2...", "2...."}, {0, 4}, 5, 10},
    {"LineBrokenByABonus", 0, 1, {"11C111"}, {0, 0}, 0, 0},
    {"OtherColourDoesNotCount", 0, 1, {"11211"}, {0, 0}, 0, 0},
    {"ThreeInARowInTheThirdGame", 3, 1, {"333"}, {1, 0}, 3, 6},
    {"ThirdGameLShapeRemovesFive", 3, 1, {"3..", "3..", "333"}, {0, 2}, 5, 16},
    {"ThirdGameDiagonalRemovesNothing", 3, 1, {"3..", ".3.", "..3"}, {1, 1}, 0, 0},
    {"FourthGamePair", 1, 1, {"44"}, {0, 0}, 2, 4},
    {"FourthGameLonePiece", 1, 1, {"4.", ".4"}, {0, 0}, 0, 0},
    {"FourthGameSnakeOfTen", 1, 2, {"55555", "....5", "55555"}, {0, 0}, 11, 98},
    {"SquareOfFour", 2, 1, {"66", "66"}, {1, 1}, 4, 8},
    {"SquareInsideALargerGroup", 2, 1, {"666", "66.", "6.6", "6.."}, {0, 0}, 7, 23},
    {"NoSquareNoRemoval", 2, 1, {"666", "6.6"}, {0, 0}, 0, 0},
    {"BonusAtTheCellRemovesNothing", 0, 1, {"B1111"}, {0, 0}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Rules, RuleTableTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayfieldTest, AnEqualNeighbourInTransitDoesNotPairInTheFourthGame) {
    StartGame(kGameGroups);
    Board({"4"});
    Put(4, 1, 0, PieceState::Appear);
    g_playfield.ResolveAt(0, 0);
    EXPECT_EQ(CountInState(PieceState::Disappear), 0);
}

TEST_F(PlayfieldTest, ShownPatternMatchScoresNineAndMakesTheNextArrivalABonus) {
    StartGame(kGameSquares);
    g_playfield.pattern.state = 1;
    g_playfield.pattern.size = 3;
    for (auto& column : g_playfield.pattern.cells)
        for (int32_t& cell : column) cell = 0;
    // Column offsets are the first index: a diagonal of 1, 2, 3.
    g_playfield.pattern.cells[0][0] = 1;
    g_playfield.pattern.cells[1][1] = 2;
    g_playfield.pattern.cells[2][2] = 3;
    Board({"......", "..1...", "...2..", "....3."});
    GameRandom::QueueForTest({0, 0, 0});  // the new pattern: shape 0, offset 0
    g_playfield.ResolveAt(4, 3);
    EXPECT_EQ(CountInState(PieceState::Disappear), 3);
    EXPECT_EQ(g_playfield.score, 33);
    EXPECT_EQ(g_playfield.pattern.state, 2);
    EXPECT_EQ(g_playfield.bonusCountdown, 0);
    EXPECT_EQ(CountSound("cheers"), 1);
    EXPECT_EQ(g_playfield.pattern.cells[0][0], 2);  // shape 0 recoloured by offset 0
    EXPECT_EQ(g_playfield.pattern.cells[1][1], 0);
}

TEST_F(PlayfieldTest, HiddenPatternIsNotTested) {
    StartGame(kGameSquares);
    g_playfield.pattern.state = 0;
    for (auto& column : g_playfield.pattern.cells)
        for (int32_t& cell : column) cell = 0;
    g_playfield.pattern.cells[0][0] = 1;
    Board({"1"});
    g_playfield.ResolveAt(0, 0);
    EXPECT_EQ(CountInState(PieceState::Disappear), 0);
}

TEST_F(PlayfieldTest, PatternGeneratorRotatesTheShapeColours) {
    PlayfieldPattern pattern;
    GameRandom::QueueForTest({8, 12345, 2});  // shape 8: 123 456 000, offset 2
    pattern.Generate();
    const int32_t expected[3][3] = {{4, 5, 6}, {1, 2, 3}, {0, 0, 0}};
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(pattern.cells[i][j], expected[i][j]) << i << "," << j;
    EXPECT_EQ(pattern.size, 3);
}

TEST_F(PlayfieldTest, LevelRisesAtItsThresholdsWithTheStepTime) {
    StartGame(kGameLines);
    g_playfield.level = 2;
    g_playfield.score = 190;
    g_playfield.AddScore(5);  // 5 x (5 - 3) x 2 = 20 points
    EXPECT_EQ(g_playfield.score, 210);
    EXPECT_EQ(g_playfield.level, 3);
    EXPECT_EQ(CountSound("next_level1"), 1);
    EXPECT_EQ(g_stepTime, 303);

    g_playfield.level = 1;
    g_playfield.score = 0;
    sounds.clear();
    g_playfield.AddScore(23);  // 100 points: past 50, not 200
    EXPECT_EQ(g_playfield.level, 2);
    g_playfield.score = 190;
    g_playfield.level = 1;
    g_playfield.AddScore(3);  // no points, but the loop raises level 1 -> 2 -> 3
    EXPECT_EQ(g_playfield.level, 2);
    g_playfield.score = 450;
    g_playfield.level = 1;
    sounds.clear();
    g_playfield.AddScore(0);
    EXPECT_EQ(g_playfield.level, 4);
    EXPECT_EQ(CountSound("next_level1"), 3);
}

TEST_F(PlayfieldTest, StepTimeFollowsTheLevel) {
    const std::pair<int32_t, int32_t> table[] = {{1, 400}, {2, 336}, {3, 303},  {4, 282},
                                                 {5, 267}, {6, 255}, {10, 224}, {16, 200}};
    StartGame(kGameLines);
    for (const auto& [level, step] : table) {
        g_playfield.level = level;
        g_playfield.score = 0;
        g_playfield.AddScore(0);
        EXPECT_EQ(g_stepTime, step) << "level " << level;
    }
    StartGame(kGameGroups);
    g_playfield.level = 7;
    g_playfield.AddScore(0);
    EXPECT_EQ(g_stepTime, 200);
}

TEST_F(PlayfieldTest, LevelJumpTakesEffectOncePerScoring) {
    StartGame(kGameLines);
    g_playfield.level = 2;
    g_playfield.score = 60;
    g_playfield.AddScore(5);
    g_playfield.AddScore(-1);
    EXPECT_EQ(g_playfield.score, 200);
    EXPECT_EQ(g_playfield.level, 3);
    g_playfield.AddScore(-1);
    EXPECT_EQ(g_playfield.score, 200);
    EXPECT_EQ(g_playfield.level, 3);
}

TEST_F(PlayfieldTest, ScoreStopsAtTheLargestValueInsteadOfWrapping) {
    StartGame(kGameLines);
    g_playfield.level = 6000;
    g_playfield.score = 2147000000;
    g_playfield.AddScore(400);
    EXPECT_EQ(g_playfield.score, 2147483647);
    EXPECT_GT(g_playfield.level, 6000);
    EXPECT_LE(g_playfield.level, 6554);
}

TEST_F(PlayfieldTest, EleventhPopupWithinOneSecondIsDropped) {
    StartGame(kGameLines);
    for (int32_t i = 0; i < 11; ++i) g_playfield.AddScorePopup(i, 0, 10 + i);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(g_playfield.popups[i].points, 10 + i);
    Advance(1001);
    g_playfield.AddScorePopup(9, 9, 99);
    EXPECT_EQ(g_playfield.popups[0].points, 99);
}

}  // namespace
