#include <deque>

#include "PlayfieldFixture.h"

namespace {

// Breadth-first distances over empty cells from (sx, sy), -1 for unreachable.
int32_t BfsDistance(CellPos from, CellPos to) {
    int32_t dist[10][10];
    for (auto& column : dist)
        for (int32_t& d : column) d = -1;
    std::deque<CellPos> open{from};
    dist[from.x][from.y] = 0;
    while (!open.empty()) {
        const CellPos c = open.front();
        open.pop_front();
        const CellPos next[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
        for (const CellPos& n : next) {
            if (n.x < 0 || n.x >= 10 || n.y < 0 || n.y >= 10 || dist[n.x][n.y] >= 0) continue;
            if (g_playfield.grid[n.x][n.y] != 0) continue;
            dist[n.x][n.y] = dist[c.x][c.y] + 1;
            open.push_back(n);
        }
    }
    return dist[to.x][to.y];
}

TEST_F(PlayfieldTest, PathSearchFindsShortestPathsOnRandomBoards) {
    for (int32_t round = 0; round < 40; ++round) {
        StartGame(kGameLines);
        GameRandom::Seed(static_cast<uint32_t>(round) + 1);
        for (int32_t x = 0; x < 10; ++x)
            for (int32_t y = 0; y < 10; ++y)
                if (GameRandom::Next() % 100 < 30 && (x + y) != 0) Put(1 + GameRandom::Next() % 6, x, y);
        g_playfield.RebuildGrid();
        Piece* walker = Put(1, 0, 0);
        const CellPos goal{9, 9};
        const bool free = g_playfield.grid[9][9] == 0;
        g_playfield.RebuildGrid();
        g_playfield.grid[0][0] = 0;
        const int32_t expected = free ? BfsDistance(CellPos{0, 0}, goal) : -1;
        int32_t steps = 0;
        bool reached = false;
        while (walker->StepToward(goal.x, goal.y)) {
            const int32_t manhattan =
                std::abs(walker->nextCell.x - walker->cell.x) + std::abs(walker->nextCell.y - walker->cell.y);
            ASSERT_EQ(manhattan, 1);
            walker->cell = walker->nextCell;
            ++steps;
            ASSERT_LE(steps, 100);
            if (walker->cell == goal) {
                reached = true;
                break;
            }
        }
        EXPECT_EQ(reached ? steps : -1, expected) << "round " << round;
        g_playfield.ClearPieces();
    }
}

TEST_F(PlayfieldTest, PathSearchFailsForAnEnclosedOwnOrOutsideCell) {
    StartGame(kGameLines);
    Board({".1...", "1.1..", ".1..."});
    Piece* walker = Put(2, 4, 4);
    EXPECT_FALSE(walker->StepToward(1, 1));
    EXPECT_FALSE(walker->StepToward(4, 4));
    EXPECT_FALSE(walker->StepToward(10, 4));
    EXPECT_FALSE(walker->StepToward(-1, 0));
    EXPECT_TRUE(walker->StepToward(4, 2));
    EXPECT_EQ(walker->nextCell, (CellPos{4, 3}));
    g_playfield.RebuildGrid();
    EXPECT_EQ(g_playfield.grid[4][4], 2);  // the search left the grid as it was
}

TEST_F(PlayfieldTest, FourthGameStepsOneColumnTowardTheTarget) {
    StartGame(kGameGroups);
    Piece* piece = Put(1, 5, 19);
    piece->target = CellPos{7, 19};
    EXPECT_TRUE(piece->StepToward(7, 19));
    EXPECT_EQ(piece->nextCell, (CellPos{6, 19}));
}

TEST_F(PlayfieldTest, AppearingPieceSettlesAndRunsTheRuleOnBurnEnd) {
    StartGame(kGameLines);
    Board({"1111"});
    Piece* piece = Put(1, 4, 0, PieceState::Appear);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Appear);
    Post(piece, "BURN_END");
    piece->Update(0, frame());
    EXPECT_EQ(piece->item->animState.eventName[0], 0);
    EXPECT_EQ(CountInState(PieceState::Disappear), 5);
    EXPECT_EQ(g_playfield.score, 10);
}

TEST_F(PlayfieldTest, ThirdGameArrivalOverAFreeCellFallsAndRunsTheRuleWhereItArrived) {
    StartGame(kGameFalling);
    Piece* piece = Put(3, 2, 0, PieceState::Appear);
    Post(piece, "BURN_END");
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Fall);
    EXPECT_EQ(piece->nextCell, (CellPos{2, 1}));
    // It falls one cell per step time down to the bottom row and settles there.
    for (int32_t i = 0; i < 40 && piece->state != PieceState::Stay; ++i) {
        Advance(200);
        g_playfield.RebuildGrid();
        piece->Update(0, frame());
    }
    EXPECT_EQ(piece->state, PieceState::Stay);
    EXPECT_EQ(piece->cell, (CellPos{2, 9}));
    EXPECT_EQ(ItemAt(piece).y, static_cast<float>(PlayfieldCells::PixelY(9)));
}

TEST_F(PlayfieldTest, MovingPieceWalksCellToCellAndSettlesAtItsTarget) {
    StartGame(kGameLines);
    Piece* piece = Put(2, 0, 0, PieceState::Select);
    piece->target = CellPos{2, 0};
    ASSERT_TRUE(piece->StepToward(2, 0));
    piece->SetState(PieceState::Move);
    EXPECT_EQ(piece->nextCell, (CellPos{1, 0}));
    Advance(200);  // half a step of 400 ms
    piece->Update(0, frame());
    EXPECT_EQ(ItemAt(piece).x, 59.0f);  // trunc(0 + 200 x 53 / 400 + 33)
    Advance(200);
    piece->Update(0, frame());
    EXPECT_EQ(piece->cell, (CellPos{1, 0}));
    piece->Update(0, frame());  // the next step begins
    EXPECT_EQ(piece->nextCell, (CellPos{2, 0}));
    Advance(400);
    piece->Update(0, frame());
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Stay);
    EXPECT_EQ(ItemAt(piece).x, static_cast<float>(PlayfieldCells::PixelX(2)));
    EXPECT_EQ(animations.back(), "Brick2:Stay");
}

TEST_F(PlayfieldTest, BlockedPieceRunsTheRuleWaitsAndGivesUp) {
    StartGame(kGameLines);
    Board({"1111.", "....1", "1111."});
    Piece* piece = Put(1, 4, 1);
    g_playfield.RebuildGrid();
    piece->target = CellPos{0, 1};
    piece->SetState(PieceState::Move);
    piece->Update(0, frame());  // steps toward (3, 1)
    EXPECT_EQ(piece->nextCell, (CellPos{3, 1}));
    Put(3, 0, 1);  // the target is taken: no path any more
    Put(3, 1, 1);
    Put(3, 2, 1);
    Advance(400);
    piece->Update(0, frame());
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Blocked);
    EXPECT_EQ(piece->cell, (CellPos{3, 1}));
    // Trembling: -4 to -1 pixels on each axis.
    Advance(1000);
    piece->Update(0, frame());
    const Vector2 at = ItemAt(piece);
    EXPECT_GE(at.x, PlayfieldCells::PixelX(3) - 4);
    EXPECT_LE(at.x, PlayfieldCells::PixelX(3) - 1);
    Advance(1001);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Stay);
    EXPECT_EQ(ItemAt(piece).x, static_cast<float>(PlayfieldCells::PixelX(3)));
}

TEST_F(PlayfieldTest, BlockedPieceResumesWhenAPathOpens) {
    StartGame(kGameLines);
    Board({".1", "1."});
    Piece* piece = Put(2, 0, 0);
    piece->target = CellPos{5, 5};
    piece->SetState(PieceState::Blocked);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Blocked);
    g_playfield.FindPiece(1, 0)->SetState(PieceState::Disappear);
    g_playfield.ClearPieces();
    piece = Put(2, 0, 0);
    piece->target = CellPos{5, 5};
    piece->SetState(PieceState::Blocked);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Move);
    EXPECT_EQ(g_playfield.score, 0);
}

TEST_F(PlayfieldTest, BlockedPieceRemovedByItsOwnRuleKeepsDisappearing) {
    StartGame(kGameLines);
    Board({"3333"});
    Piece* piece = Put(3, 4, 0);
    animations.clear();
    piece->SetState(PieceState::Blocked);
    EXPECT_EQ(piece->state, PieceState::Disappear);
    EXPECT_EQ(animations.back(), "Brick3:Disappear");
}

TEST_F(PlayfieldTest, DestroyedMovingPieceDisappearsAtItsNextCell) {
    StartGame(kGameLines);
    Piece* piece = Put(4, 0, 0);
    piece->target = CellPos{3, 0};
    piece->SetState(PieceState::Move);
    piece->Update(0, frame());
    piece->destroy = true;
    Advance(400);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Move);
    piece->Update(0, frame());
    EXPECT_EQ(piece->state, PieceState::Disappear);
    piece->effectSound = true;
    piece->Update(0, frame());
    EXPECT_FALSE(piece->effectSound);
    EXPECT_FALSE(piece->finished);
    Post(piece, "DESTROY_END");
    piece->Update(0, frame());
    EXPECT_TRUE(piece->finished);
}

TEST_F(PlayfieldTest, BonusAskedToDisappearWithoutDestroyActivatesInstead) {
    StartGame(kGameLines);
    Piece* bonus = Put(kKindCoin, 0, 0);
    bonus->SetState(PieceState::Disappear);
    EXPECT_EQ(bonus->state, PieceState::Activate);
    bonus->destroy = true;
    bonus->SetState(PieceState::Disappear);
    EXPECT_EQ(bonus->state, PieceState::Disappear);
}

TEST_F(PlayfieldTest, SwapExchangesTheTwoCells) {
    StartGame(kGameFalling);
    Board({"12"});
    Piece* a = g_playfield.FindPiece(0, 0);
    Piece* b = g_playfield.FindPiece(1, 0);
    for (int32_t y = 1; y < 10; ++y) Put(5 + y % 2, 0, y), Put(3 + y % 2, 1, y);
    a->SetState(PieceState::Swap);
    b->SetState(PieceState::Swap);
    a->nextCell = b->cell;
    b->nextCell = a->cell;
    Advance(400);
    a->Update(0, frame());
    b->Update(0, frame());
    a->Update(0, frame());
    b->Update(0, frame());
    EXPECT_EQ(a->state, PieceState::Stay);
    EXPECT_EQ(a->cell, (CellPos{1, 0}));
    EXPECT_EQ(b->cell, (CellPos{0, 0}));
}

}  // namespace
