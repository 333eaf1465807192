#include "PlayfieldFixture.h"
#include "platform/SoundServer.h"

namespace {

class BonusTest : public PlayfieldTest {
  protected:
    void Fill(const std::vector<CellPos>& except = {}) {
        for (int32_t x = 0; x < g_fieldWidth; ++x)
            for (int32_t y = 0; y < g_fieldHeight; ++y) {
                bool skip = false;
                for (const CellPos& c : except) skip = skip || (c.x == x && c.y == y);
                if (!skip) Put(1 + (x * 3 + y) % 6, x, y);
            }
    }
    Piece* Click(Piece* bonus) {
        bonus->activationTime = g_frameTime;
        bonus->SetState(PieceState::Activate);
        bonus->Update(0, frame());
        return bonus;
    }
};

TEST_F(BonusTest, BombDestroysTheDiscAroundIt) {
    struct Case {
        CellPos at;
        int32_t destroyed;  // the bomb included
    };
    const Case cases[] = {{{5, 5}, 21}, {{0, 0}, 8}, {{0, 5}, 13}};
    for (const Case& c : cases) {
        StartGame(kGameLines);
        Fill({c.at});
        Piece* bomb = Put(kKindBomb, c.at.x, c.at.y);
        Click(bomb);
        EXPECT_EQ(CountDestroyed(), c.destroyed) << c.at.x << "," << c.at.y;
        EXPECT_EQ(CountSound("bomb1"), 1);
        Post(bomb, "ActivateEnd");
        bomb->Update(0, frame());
        EXPECT_TRUE(bomb->finished);
        g_playfield.ClearPieces();
    }
}

TEST_F(BonusTest, ADestroyedBonusVanishesWithoutEffect) {
    StartGame(kGameLines);
    Piece* coin = Put(kKindCoin, 5, 6);
    Piece* bomb = Put(kKindBomb, 5, 5);
    Click(bomb);
    EXPECT_TRUE(coin->destroy);
    coin->Update(0, frame());
    EXPECT_EQ(coin->state, PieceState::Disappear);
    EXPECT_EQ(g_playfield.score, 0);
    EXPECT_EQ(CountSound("money1"), 0);
}

TEST_F(BonusTest, RainbowTakesTheMostFrequentColourTheLowerOnATie) {
    StartGame(kGameLines);
    Board({"5555", "4444", "123."});
    Click(Put(kKindRainbow, 9, 9));
    for (Piece* piece : g_pieceTable)
        if (piece && piece->kind <= 6) {
            EXPECT_EQ(piece->destroy, piece->kind == 4) << piece->kind;
        }
    EXPECT_EQ(CountSound("color_delete"), 1);
}

TEST_F(BonusTest, SwitchDestroysTenColourPiecesNotYetDestroyed) {
    StartGame(kGameLines);
    Board({"123456", "123456"});
    g_pieceTable[0]->destroy = true;
    g_pieceTable[1]->destroy = true;
    Click(Put(kKindSwitch, 9, 9));
    EXPECT_EQ(CountDestroyed(), 13);  // 2 before, 10 now, and the switch itself
    g_playfield.ClearPieces();
    Board({"123"});
    Click(Put(kKindSwitch, 9, 9));
    EXPECT_EQ(CountDestroyed(), 4);
}

TEST_F(BonusTest, CoinScoresAsTenRemovedPieces) {
    struct Case {
        GameType type;
        int32_t level;
        int32_t points;
    };
    const Case cases[] = {{kGameLines, 2, 70}, {kGameSquares, 1, 38}};
    for (const Case& c : cases) {
        StartGame(c.type);
        g_playfield.level = c.level;
        g_playfield.score = 50 * (c.level - 1) * (c.level - 1);
        const int32_t before = g_playfield.score;
        Click(Put(kKindCoin, 0, 0));
        EXPECT_EQ(g_playfield.score - before, c.points);
        EXPECT_EQ(g_playfield.bonusCountdown, 10);
        EXPECT_EQ(CountSound("money1"), 1);
        g_playfield.ClearPieces();
    }
}

TEST_F(BonusTest, ClocksPostponeTheNextArrivalAndTickUntilIt) {
    StartGame(kGameLines);
    g_nextArrivalTime = kStart + 1000;
    Piece* first = Click(Put(kKindClock, 0, 0));
    Click(Put(kKindClock, 1, 0));
    first->Update(0, frame());  // the one-time effect does not run again
    EXPECT_EQ(g_nextArrivalTime, kStart + 21000);
    EXPECT_EQ(CountSound("clock2"), 1);
    EXPECT_TRUE(g_clockSounding);
    Advance(21001);
    g_playfield.SpawnTick(0, frame());
    EXPECT_FALSE(g_clockSounding);
}

TEST_F(BonusTest, MetlaSweepsItsRowAndColumnToTheEdges) {
    StartGame(kGameLines);
    Board({"....1.....", "..........", "..........", "..........", "2...M...3.", "..........", "..........",
           "..........", "..........", "....4....."});
    Piece* offLine = Put(5, 7, 7);
    Piece* metla = g_playfield.FindPiece(4, 4);
    GameRandom::QueueForTest({1234});
    Click(metla);
    EXPECT_EQ(metla->broomDirection, 1);
    EXPECT_EQ(metla->broomGroup, 1234);
    int32_t brooms = 0;
    for (Piece* piece : g_pieceTable)
        if (piece && piece->kind == kKindMetla) {
            ++brooms;
            EXPECT_EQ(piece->broomGroup, 1234);
            EXPECT_EQ(piece->state, PieceState::Activate);
            EXPECT_EQ(piece->item->drawOrder, 1);
        }
    EXPECT_EQ(brooms, 4);
    for (int32_t frameNo = 0; frameNo < 40; ++frameNo) {
        Advance(200);
        for (Piece* piece : g_pieceTable)
            if (piece) piece->Update(0, frame());
    }
    for (Piece* piece : g_pieceTable) {
        if (!piece) continue;
        if (piece->kind == kKindMetla) {
            EXPECT_EQ(piece->state, PieceState::Disappear);
        } else if (piece->kind <= 6) {
            EXPECT_EQ(piece->destroy, piece != offLine) << piece->kind;
        }
    }
    EXPECT_EQ(CountSound("pilesos"), 4);
}

TEST_F(BonusTest, BroomsOfTwoMetlasMeetAndTheFirstToSweepWins) {
    StartGame(kGameLines);
    Piece* left = Put(kKindMetla, 1, 4);
    Piece* right = Put(kKindMetla, 8, 4);
    GameRandom::QueueForTest({1, 2});
    Click(left);
    Click(right);
    for (int32_t frameNo = 0; frameNo < 30; ++frameNo) {
        Advance(100);
        for (Piece* piece : g_pieceTable)
            if (piece) piece->Update(0, frame());
    }
    // The broom going right from the left Metla and the one going left from the right Metla meet.
    int32_t disappearedEarly = 0;
    for (Piece* piece : g_pieceTable)
        if (piece && piece->kind == kKindMetla && piece->state == PieceState::Disappear &&
            PlayfieldCells::Inside(piece->nextCell.x, piece->nextCell.y))
            ++disappearedEarly;
    EXPECT_GE(disappearedEarly, 1);
}

TEST_F(BonusTest, FireballFliesDestroysAndEndsItsSoundAfterTenSeconds) {
    StartGame(kGameLines);
    Piece* brick = Put(2, 3, 0);
    Piece* fireball = Put(kKindFireball, 0, 0);
    GameRandom::QueueForTest({0, 5});  // target row 0, column 5
    Click(fireball);
    EXPECT_EQ(fireball->target, (CellPos{5, 0}));
    EXPECT_TRUE(fireball->effectSound);
    EXPECT_EQ(CountSound("tornado"), 1);
    g_playfield.RebuildGrid();
    EXPECT_EQ(g_playfield.grid[0][0], 0);
    Advance(200);  // half a cell width
    fireball->Update(0, frame());
    EXPECT_EQ(ItemAt(fireball).x, 59.0f);
    for (int32_t i = 0; i < 5; ++i) {
        Advance(400);
        fireball->Update(0, frame());
    }
    EXPECT_TRUE(brick->destroy);
    m_clock->Set(kStart + 10001);
    g_frameTime = kStart + 10001;
    fireball->Update(0, frame());
    // A frame that reaches a target only draws the next one: the time is checked in the one after.
    if (fireball->state == PieceState::Activate) fireball->Update(0, frame());
    EXPECT_EQ(fireball->state, PieceState::Disappear);
    EXPECT_FALSE(fireball->effectSound);
    Post(fireball, "DESTROY_END");
    fireball->Update(0, frame());
    EXPECT_TRUE(fireball->finished);
}

TEST_F(BonusTest, AFireballHitByAnotherDisappearsAtOnce) {
    StartGame(kGameLines);
    Piece* hunter = Put(kKindFireball, 0, 0);
    Piece* prey = Put(kKindFireball, 1, 0);
    GameRandom::QueueForTest({0, 9});
    Click(hunter);
    Advance(400);
    hunter->Update(0, frame());
    EXPECT_EQ(prey->state, PieceState::Disappear);
}

}  // namespace

namespace {

TEST_F(BonusTest, AFinishedFireballEndsItsLoopBeforeItIsDeleted) {
    StartGame(kGameLines);
    Piece* fireball = Put(kKindFireball, 0, 0);
    fireball->effectSound = true;
    // The loop as the sound server holds it, tied to the piece's flag.
    SoundServer::LoopingSounds.push_back(SoundServer::ActiveSound{0, 0, &fireball->effectSound});
    fireball->destroy = true;
    fireball->SetState(PieceState::Disappear);
    Post(fireball, "DESTROY_END");
    fireball->Update(0, frame());
    ASSERT_TRUE(fireball->finished);
    PlayfieldCells::DeletePieceInSlot(0, level());
    EXPECT_TRUE(SoundServer::LoopingSounds.empty());
    EXPECT_TRUE(level()->items.empty());
}

}  // namespace

namespace {

TEST_F(BonusTest, ABroomWithoutAFreeSlotIsNotMadeAndLeavesNoItem) {
    StartGame(kGameLines);
    Fill({{4, 4}});
    Put(kKindFireball, 0, 0, PieceState::Activate);  // takes no cell, but a slot
    Put(kKindFireball, 1, 0, PieceState::Activate);
    Piece* metla = Put(kKindMetla, 4, 4);
    ASSERT_EQ(CountPieces(), 102);
    Click(metla);
    EXPECT_EQ(CountPieces(), 103);
    EXPECT_EQ(level()->items.size(), 103u);
}

}  // namespace
