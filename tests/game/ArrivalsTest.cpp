#include "PlayfieldFixture.h"

#include <algorithm>
#include <vector>

namespace {

TEST_F(PlayfieldTest, ArrivalsComeOnTheirTimerWithoutRepeatingAColour) {
    StartGame(kGameLines);
    g_nextArrivalTime = kStart - 1;
    // Cell 0 and colour 3; a frame not yet due still picks a cell; then cell 0 and colours 3, 3, 5.
    GameRandom::QueueForTest({0, 2, 0, 0, 2, 2, 4});
    g_playfield.SpawnTick(0, frame());
    ASSERT_NE(g_pieceTable[0], nullptr);
    EXPECT_EQ(g_pieceTable[0]->kind, 3);
    EXPECT_EQ(g_pieceTable[0]->state, PieceState::Appear);
    EXPECT_EQ(g_pieceTable[0]->item->drawOrder, 0);
    EXPECT_EQ(g_pieceTable[0]->item->GetType(), "Item.Brick3");
    EXPECT_EQ(g_nextArrivalTime, kStart + 1500);

    Advance(1500);  // not yet: the frame time must pass the arrival time
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 1);
    Advance(1);
    g_playfield.SpawnTick(0, frame());
    ASSERT_NE(g_pieceTable[1], nullptr);
    EXPECT_EQ(g_pieceTable[1]->kind, 5);
    EXPECT_EQ(g_pieceTable[1]->cell, (CellPos{0, 1}));  // the first empty cell, column by column
    EXPECT_EQ(g_lastArrivalColour, 5);
}

TEST_F(PlayfieldTest, ArrivalIntervalQuickensWithTheLevel) {
    const std::pair<int32_t, uint32_t> table[] = {{1, 1500}, {2, 1261}, {3, 1139}, {4, 1060},
                                                  {5, 1003}, {10, 843}, {16, 750}};
    for (const auto& [level, interval] : table) {
        StartGame(kGameLines);
        g_playfield.level = level;
        g_nextArrivalTime = kStart - 1;
        g_playfield.SpawnTick(0, frame());
        EXPECT_EQ(g_nextArrivalTime - kStart, interval) << "level " << level;
    }
}

TEST_F(PlayfieldTest, ArrivalTimerHoldsAcrossTheClockWrap) {
    m_clock->Set(0xFFFFFF00u);
    StartGame(kGameLines);
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 1);
    EXPECT_EQ(g_nextArrivalTime, 0xFFFFFF00u + 1500u);  // wrapped
    Advance(1400);
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 1);
    Advance(101);
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 2);
}

TEST_F(PlayfieldTest, TwentyRemovedPiecesEarnABonus) {
    StartGame(kGameLines);
    g_playfield.AddScore(25);
    EXPECT_EQ(g_playfield.bonusCountdown, -5);
    GameRandom::QueueForTest({0, 0, 3});  // cell 0, colour 1, bonus kind 7 + 3
    g_playfield.SpawnTick(0, frame());
    ASSERT_NE(g_pieceTable[0], nullptr);
    EXPECT_EQ(g_pieceTable[0]->kind, kKindSwitch);
    EXPECT_EQ(g_pieceTable[0]->item->drawOrder, 2);
    EXPECT_EQ(g_pieceTable[0]->item->GetType(), "Item.Switch");
    EXPECT_EQ(CountSound("bonuce"), 1);
    EXPECT_EQ(g_playfield.bonusCountdown, 15);
    EXPECT_EQ(g_lastArrivalColour, 1);  // the bonus arrival drew a colour too
}

TEST_F(PlayfieldTest, ThirdGameStartsWithTwoTopRowRefills) {
    StartGame(kGameFalling);
    EXPECT_EQ(g_playfield.bonusCountdown, -20);
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 10);
    EXPECT_EQ(CountInState(PieceState::Stay), 10);
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(g_playfield.grid[x][0] > 0, true);
    for (int32_t x = 1; x < 10; ++x)
        EXPECT_NE(g_playfield.FindPiece(x, 0)->kind, g_playfield.FindPiece(x - 1, 0)->kind);
    EXPECT_EQ(g_playfield.bonusCountdown, 0);

    // A full top row: no arrival, and the timer stands still.
    Advance(2000);
    const uint32_t next = g_nextArrivalTime;
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 10);
    EXPECT_EQ(g_nextArrivalTime, next);
    EXPECT_EQ(g_playfield.spawnCell, (CellPos{-1, -1}));

    // Moved down out of the way, the row is refilled once more, then single pieces come.
    for (Piece* piece : g_pieceTable)
        if (piece) piece->cell.y = piece->nextCell.y = piece->target.y = 9;
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 20);
    EXPECT_EQ(g_playfield.bonusCountdown, 20);
    for (Piece* piece : g_pieceTable)
        if (piece && piece->cell.y == 0) piece->cell.y = piece->nextCell.y = piece->target.y = 8;
    Advance(2000);
    g_playfield.SpawnTick(0, frame());
    EXPECT_EQ(CountPieces(), 21);
    EXPECT_EQ(CountInState(PieceState::Appear), 1);
}

TEST_F(PlayfieldTest, PickSpawnCellCountsCellsWithoutColour) {
    StartGame(kGameLines);
    Board({"1C", "2."});
    Put(3, 5, 5, PieceState::Appear);
    EXPECT_TRUE(g_playfield.PickSpawnCell());
    EXPECT_EQ(g_cellsWithoutColour, 98);
    // A full field: false, and the spawn cell stays.
    g_playfield.ClearPieces();
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y) Put(1 + (x + y) % 6, x, y);
    g_playfield.spawnCell = CellPos{3, 4};
    EXPECT_FALSE(g_playfield.PickSpawnCell());
    EXPECT_EQ(g_playfield.spawnCell, (CellPos{3, 4}));
    EXPECT_TRUE(g_playfield.IsStuck());
}

// The first two games draw k and take the k-th free cell, column by column. A cell that a moving
// piece is heading for is passed over for the next free cell in the same order, wrapping; when
// every free cell is one, no cell is chosen and the arrival waits, its timer standing still.
TEST_F(PlayfieldTest, AnArrivalPassesOverTheCellsMovingPiecesAreHeadingFor) {
    const CellPos free[] = {{2, 3}, {5, 5}, {7, 1}};  // the 1st, 2nd and 3rd free cell in order
    const struct {
        std::vector<CellPos> destinations;
        int32_t k;
        CellPos chosen;
    } cases[] = {
        {{}, 1, {5, 5}},
        {{{5, 5}}, 0, {2, 3}},
        {{{5, 5}}, 1, {7, 1}},
        {{{5, 5}}, 2, {7, 1}},
        {{{5, 5}, {7, 1}}, 1, {2, 3}},
        {{{2, 3}, {5, 5}}, 0, {7, 1}},
        {{{2, 3}, {5, 5}, {7, 1}}, 2, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.destinations.size() << " destinations, k " << c.k);
        StartGame(kGameLines);
        for (int32_t x = 0; x < 10; ++x)
            for (int32_t y = 0; y < 10; ++y)
                if (std::none_of(std::begin(free), std::end(free), [&](const CellPos& f) {
                        return f == CellPos{x, y};
                    }))
                    Put(1 + (x + y) % 6, x, y);
        // Pieces of the first column set off toward the destinations; they still hold their cells.
        for (size_t i = 0; i < c.destinations.size(); ++i) {
            Piece* mover = g_playfield.FindPiece(0, static_cast<int32_t>(i));
            mover->target = c.destinations[i];
            mover->SetState(PieceState::Move);
        }
        g_nextArrivalTime = kStart - 1;
        GameRandom::QueueForTest({c.k, 0});
        EXPECT_TRUE(g_playfield.PickSpawnCell());
        EXPECT_EQ(g_playfield.spawnCell, c.chosen);
        EXPECT_FALSE(g_playfield.IsStuck()) << "a free cell that a piece is heading for is still free";

        GameRandom::QueueForTest({c.k, 0});
        g_playfield.SpawnTick(0, frame());
        if (c.chosen.x < 0) {
            EXPECT_EQ(CountInState(PieceState::Appear), 0);
            EXPECT_EQ(g_nextArrivalTime, kStart - 1);
        } else {
            ASSERT_EQ(CountInState(PieceState::Appear), 1);
            const Piece* arrival = g_playfield.FindPiece(c.chosen.x, c.chosen.y);
            ASSERT_NE(arrival, nullptr);
            EXPECT_EQ(arrival->state, PieceState::Appear);
        }
        g_playfield.ClearPieces();
    }
}

struct ColumnCase {
    const char* layout;  // 20 columns: X full, . empty
    int32_t firstMoved;
    int32_t lastMoved;
    int32_t shift;  // signed: positive moves right; 0 for no move
};

TEST_F(PlayfieldTest, ColumnClosingMovesTheBlockFartherFromTheMiddle) {
    const ColumnCase cases[] = {
        {"XXXXXXXX..XXXXXXXXXX", 0, 7, 2}, {"XXXXXXXXXXXXXXX..XXX", 17, 19, -2},
        {"XXXXXXXXX.XXXXXXXXXX", 0, 8, 1}, {"XXXXXXXXXX.XXXXXXXXX", 11, 19, -1},
        {"..XXXXXXXXXXXXXXXXXX", 0, 0, 0}, {"XXXXXXXXXXXXXXXXXX..", 0, 0, 0},
        {"XX..XX..XXXXXXXXXXXX", 0, 1, 2},
    };
    for (const ColumnCase& c : cases) {
        StartGame(kGameGroups);
        for (int32_t x = 0; x < 20; ++x)
            if (c.layout[x] == 'X') Put(1, x, 19);
        g_playfield.CloseEmptyColumns();
        for (Piece* piece : g_pieceTable) {
            if (!piece) continue;
            const bool moves = c.shift != 0 && piece->cell.x >= c.firstMoved && piece->cell.x <= c.lastMoved;
            EXPECT_EQ(piece->state, moves ? PieceState::Move : PieceState::Stay)
                << c.layout << " x " << piece->cell.x;
            if (moves) {
                EXPECT_EQ(piece->target.x, piece->cell.x + c.shift) << c.layout;
            }
        }
        g_playfield.ClearPieces();
    }
}

TEST_F(PlayfieldTest, ColumnsCloseOnlyOnAFieldAtRest) {
    StartGame(kGameGroups);
    for (int32_t x = 0; x < 20; ++x)
        if (x < 8 || x > 9) Put(1, x, 19);
    Put(2, 15, 10, PieceState::Disappear);
    g_playfield.CloseEmptyColumns();
    EXPECT_EQ(CountInState(PieceState::Move), 0);
}

TEST_F(PlayfieldTest, FourthGameStuckTest) {
    StartGame(kGameGroups);
    g_playfield.RebuildGrid();
    EXPECT_TRUE(g_playfield.IsStuck());  // an empty field
    Put(1, 3, 3);
    g_playfield.RebuildGrid();
    EXPECT_TRUE(g_playfield.IsStuck());
    Put(2, 3, 4);
    g_playfield.RebuildGrid();
    EXPECT_TRUE(g_playfield.IsStuck());
    Put(2, 4, 4);
    g_playfield.RebuildGrid();
    EXPECT_FALSE(g_playfield.IsStuck());
    g_playfield.ClearPieces();
    Put(1, 0, 0, PieceState::Disappear);
    g_playfield.RebuildGrid();
    EXPECT_FALSE(g_playfield.IsStuck());
}

}  // namespace
