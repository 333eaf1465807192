#include "PlayfieldFixture.h"
#include "engine/render/Renderer.h"
#include "game/field/Playfield.h"

namespace {

TEST_F(PlayfieldTest, NewGameSetsTheFieldOfEachType) {
    struct Case {
        GameType type;
        int32_t side;
        float cell;
        bool itemCache;
        int32_t countdown;
        int32_t stepTime;
    };
    const Case cases[] = {{0, 10, 53.0f, false, 20, 400},
                          {2, 10, 53.0f, false, 20, 400},
                          {3, 10, 53.0f, false, -20, 400},
                          {1, 20, 26.5f, true, 20, 200}};
    for (const Case& c : cases) {
        g_playfield.score = 77;
        g_playfield.level = 5;
        g_playfield.NewGame(c.type);
        EXPECT_EQ(g_playfield.gameType, c.type);
        EXPECT_EQ(g_fieldWidth, c.side);
        EXPECT_EQ(g_fieldHeight, c.side);
        EXPECT_FLOAT_EQ(g_cellWidth, c.cell);
        EXPECT_EQ((TheRenderer.useItemCache != 0), c.itemCache);
        EXPECT_EQ(g_savedItemCacheFlag, c.itemCache ? 1 : 0);
        EXPECT_TRUE((TheRenderer.itemCacheDirty != 0));
        EXPECT_EQ(g_playfield.bonusCountdown, c.countdown) << "type " << c.type;
        EXPECT_EQ(g_stepTime, c.stepTime);
        EXPECT_EQ(g_playfield.score, 0);
        EXPECT_EQ(g_playfield.level, 1);
        EXPECT_EQ(g_playfield.colourCount, 4);
        EXPECT_TRUE(g_playfield.newFieldPending);
        EXPECT_EQ(g_playfield.pattern.time, kStart + 10000);
        // The first playing frame is due for an arrival.
        EXPECT_TRUE(PlayfieldCells::ArrivalDue(kStart, g_nextArrivalTime));
    }
}

TEST_F(PlayfieldTest, NewGameKeepsTheOldPiecesUntilTheNextPlayingFrame) {
    StartGame(kGameLines);
    Board({"12"});
    g_playfield.NewGame(kGameGroups);
    EXPECT_EQ(CountPieces(), 2);
    EXPECT_EQ(level()->items.size(), 2u);
}

TEST_F(PlayfieldTest, RebuildGridByState) {
    StartGame(kGameLines);
    Piece* stay = Put(1, 0, 0);
    Piece* select = Put(2, 1, 0, PieceState::Select);
    Piece* appear = Put(3, 2, 0, PieceState::Appear);
    Piece* move = Put(4, 3, 0);
    move->target = CellPos{5, 5};
    move->nextCell = CellPos{3, 1};
    move->SetState(PieceState::Move);
    Piece* fireball = Put(kKindFireball, 6, 6);
    fireball->nextCell = CellPos{7, 6};
    fireball->SetState(PieceState::Activate);
    g_playfield.RebuildGrid();
    EXPECT_EQ(g_playfield.grid[0][0], 1);
    EXPECT_EQ(g_playfield.grid[1][0], 2);
    EXPECT_EQ(g_playfield.grid[2][0], -1);
    EXPECT_EQ(g_playfield.grid[3][0], -1);
    EXPECT_EQ(g_playfield.grid[3][1], -1);
    EXPECT_EQ(g_playfield.grid[5][5], 0);
    EXPECT_EQ(g_playfield.marks[5][5].count, 1);
    EXPECT_EQ(g_playfield.marks[5][5].kinds[0], 4);
    EXPECT_EQ(g_playfield.grid[6][6], 0);  // a flying Fireball takes no cell
    EXPECT_EQ(g_playfield.grid[7][6], 0);
    (void)stay, (void)select, (void)appear;
}

TEST_F(PlayfieldTest, ASeventhPieceHeadingForOneCellIsNotMarked) {
    StartGame(kGameLines);
    for (int32_t i = 0; i < 7; ++i) {
        Piece* piece = Put(1 + i % 6, i, 0);
        piece->target = CellPos{9, 9};
        piece->SetState(PieceState::Move);
    }
    g_playfield.RebuildGrid();
    EXPECT_EQ(g_playfield.marks[9][9].count, 6);
    EXPECT_EQ(g_playfield.marks[9][9].kinds[5], 6);
}

TEST_F(PlayfieldTest, AddPieceTakesTheLowestSlotAndRefusesAFullTable) {
    StartGame(kGameLines);
    Piece* first = Put(1, 0, 0);
    Put(2, 1, 0);
    g_playfield.ClearPieces();
    for (int32_t i = 0; i < 103; ++i) ASSERT_NE(Put(1, i % 10, 0), nullptr);
    EXPECT_EQ(g_playfield.AddPiece(1, 0, 0, nullptr), nullptr);
    EXPECT_EQ(g_pieceTable[103], nullptr);
    (void)first;
}

TEST_F(PlayfieldTest, AddPieceClearsAStaleEvent) {
    StartGame(kGameLines);
    const Vector2 position(0, 0);
    auto* item = static_cast<Item*>(level()->CreateObject("Item", "Brick1", &position));
    std::strcpy(item->animState.eventName, "BURN_END");
    g_playfield.AddPiece(1, 0, 0, item);
    EXPECT_EQ(item->animState.eventName[0], 0);
}

TEST_F(PlayfieldTest, ClearPiecesDeletesItemsOnEveryLevelAndDropsTheSelection) {
    StartGame(kGameGroups);
    Put(1, 19, 19);  // slot 0
    g_pieceTable[300] = g_pieceTable[0];
    g_pieceTable[0] = nullptr;
    g_selectedPiece = g_pieceTable[300];
    // The game is left for the other playing level without clearing, and a 10 x 10 game starts.
    m_episode->SetCurrentLevel(2, 0);
    g_playfield.NewGame(kGameLines);
    g_playfield.ClearPieces();
    EXPECT_EQ(CountPieces(), 0);
    EXPECT_EQ(g_selectedPiece, nullptr);
    EXPECT_TRUE(m_episode->GetOrCreateLevel(1, 0)->items.empty());
}

TEST_F(PlayfieldTest, FindPiecePrefersTheSettledPieceUnderAFlyingFireball) {
    StartGame(kGameLines);
    Piece* fireball = Put(kKindFireball, 4, 4, PieceState::Activate);
    Piece* brick = Put(3, 4, 4);
    EXPECT_EQ(g_playfield.FindPiece(4, 4), brick);
    EXPECT_EQ(g_playfield.FindPiece(5, 5), nullptr);
    brick->SetState(PieceState::Disappear);
    g_playfield.ClearPieces();
    fireball = Put(kKindFireball, 4, 4, PieceState::Activate);
    EXPECT_EQ(g_playfield.FindPiece(4, 4), fireball);
}

TEST_F(PlayfieldTest, ResetTouchesNothingOutsideTheField) {
    Playfield field;
    field.Reset();
    EXPECT_EQ(field.gameType, kGameLines);
    EXPECT_EQ(field.gameName, nullptr);
    EXPECT_FALSE(field.newFieldPending);
    EXPECT_EQ(field.bonusCountdown, 20);
    EXPECT_EQ(field.spawnCell, (CellPos{0, 0}));
    EXPECT_TRUE(sounds.empty());
}

}  // namespace
