#include "game/playing/GamePage.h"

#include <algorithm>
#include <vector>

#include "PlayfieldFixture.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/playing/GameEndPage.h"
#include "game/playing/InGameMenuPage.h"
#include "game/playing/PlayfieldClearedPage.h"
#include "game/playing/PlayingScreen.h"
#include "game/playing/SubPages.h"
#include "host/Input.h"
#include "host/null/ScriptedInput.h"
#include "platform/Input.h"

// The display's mode flag (platform/Graphics.h, which cannot meet the scene's headers in one unit).
namespace Graphics {
extern int Fullscreen;
}

namespace {

using Kind = host::null::ScriptedInput::Kind;

// The playing page driven frame by frame: each frame is 10 ms of the manual clock, input is read
// from a script of mouse events, then the page's update runs on the current level.
class GamePageTest : public PlayfieldTest {
  protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        Input::ResetForTest();
        // Full screen: the mouse position is the sum of the scripted relative motion.
        Graphics::Fullscreen = 1;
        host::SetInputDevice(&m_device);
        Input::Instance = &m_device;
        ASSERT_TRUE(Input::Init(true));
        level()->updateCallback = &GamePage::Update;
        level()->drawAfterCallback = &GamePage::Draw;
        Menu::ResetForTest();
        GamePage::BuildGameButtonPage();
    }
    void TearDown() override {
        Menu::ResetForTest();
        Input::ResetForTest();
        Input::Instance = nullptr;
        host::SetInputDevice(nullptr);
        Graphics::Fullscreen = 0;
        PlayfieldTest::TearDown();
    }
    // A game whose arrivals wait far in the future.
    void StartQuiet(GameType type) {
        StartGame(type);
        g_nextArrivalTime = kStart + 1000000;
    }
    void Frame(uint32_t milliseconds = 10) {
        m_clock->Advance(milliseconds);
        Input::Update();
        GamePage::Update(static_cast<int32_t>(milliseconds), frame());
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) Frame();
    }
    // Moves the mouse to the centre of a cell and presses and releases the left button there.
    void ClickCell(int32_t x, int32_t y, bool release = true) {
        const int32_t px = PlayfieldCells::PixelX(x) + static_cast<int32_t>(g_cellWidth / 2);
        const int32_t py = PlayfieldCells::PixelY(y) + static_cast<int32_t>(g_cellHeight / 2);
        const uint32_t now = m_clock->Milliseconds();
        m_device.Add(now + 1, Kind::MouseMove, px - m_mouseX, py - m_mouseY);
        m_device.Add(now + 1, Kind::ButtonDown, 0);
        m_mouseX = px;
        m_mouseY = py;
        Frame();
        if (release) {
            m_device.Add(m_clock->Milliseconds() + 1, Kind::ButtonUp, 0);
            Frame();
        }
    }
    void FillField(const std::vector<CellPos>& except = {}) {
        for (int32_t x = 0; x < g_fieldWidth; ++x)
            for (int32_t y = 0; y < g_fieldHeight; ++y) {
                bool skip = false;
                for (const CellPos& c : except) skip = skip || (c.x == x && c.y == y);
                if (!skip) Put(1 + (x * 3 + y) % 6, x, y);
            }
    }

    host::null::ScriptedInput m_device;
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
};

TEST_F(GamePageTest, SelectMoveAndArriveInTheFirstGame) {
    StartQuiet(kGameLines);
    Piece* a = Put(2, 0, 0);
    Piece* b = Put(3, 5, 5);
    ClickCell(0, 0);
    EXPECT_EQ(a->state, PieceState::Select);
    EXPECT_EQ(g_selectedPiece, a);
    ClickCell(5, 5);  // another colour piece takes the selection
    EXPECT_EQ(a->state, PieceState::Stay);
    EXPECT_EQ(b->state, PieceState::Select);
    ClickCell(0, 0);
    ClickCell(3, 0, false);  // a press on an empty cell starts the move
    EXPECT_EQ(a->state, PieceState::Move);
    EXPECT_EQ(a->target, (CellPos{3, 0}));
    m_device.Add(m_clock->Milliseconds() + 1, Kind::ButtonUp, 0);
    Frame();  // the release finds no selection: nothing
    EXPECT_EQ(g_selectedPiece, nullptr);
    Frames(130);
    EXPECT_EQ(a->state, PieceState::Stay);
    EXPECT_EQ(a->cell, (CellPos{3, 0}));
}

TEST_F(GamePageTest, AnUnreachableCellKeepsTheSelection) {
    StartQuiet(kGameLines);
    Board({".1", "1."});
    Piece* walker = Put(2, 5, 5);
    ClickCell(5, 5);
    ClickCell(0, 0);
    EXPECT_EQ(walker->state, PieceState::Select);
    EXPECT_EQ(g_selectedPiece, walker);
}

TEST_F(GamePageTest, ClicksOutsideTheFieldOrWithOtherButtonsDoNothing) {
    StartQuiet(kGameLines);
    Piece* a = Put(2, 0, 0);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::MouseMove, 10, 10);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::ButtonDown, 0);
    Frame();
    EXPECT_EQ(g_clickCell, (CellPos{-1, -1}));
    m_device.Add(m_clock->Milliseconds() + 1, Kind::MouseMove, 49, 52);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::ButtonDown, 1);
    Frame();
    EXPECT_EQ(a->state, PieceState::Stay);
}

TEST_F(GamePageTest, ABonusIsActivatedByTheClick) {
    StartQuiet(kGameLines);
    Piece* coin = Put(kKindCoin, 2, 2);
    ClickCell(2, 2, false);
    EXPECT_EQ(coin->activationTime, g_frameTime);
    EXPECT_EQ(coin->state, PieceState::Activate);
    EXPECT_EQ(CountSound("money1"), 0);  // its effect runs in its next update
    Frame();
    EXPECT_EQ(CountSound("money1"), 1);
}

TEST_F(GamePageTest, ThirdGameSwapsNeighboursAndReselectsOtherwise) {
    StartQuiet(kGameFalling);
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y) Put(1 + (x + 2 * y) % 5, x, y);
    Piece* a = g_playfield.FindPiece(4, 4);
    Piece* diagonal = g_playfield.FindPiece(5, 5);
    Piece* beside = g_playfield.FindPiece(5, 4);
    ClickCell(4, 4);
    EXPECT_EQ(a->state, PieceState::Select);
    ClickCell(5, 5);  // the release finds the selected piece itself: nothing
    EXPECT_EQ(a->state, PieceState::Stay);
    EXPECT_EQ(diagonal->state, PieceState::Select);
    ClickCell(5, 4);
    EXPECT_EQ(diagonal->state, PieceState::Swap);
    EXPECT_EQ(beside->state, PieceState::Swap);
    EXPECT_EQ(diagonal->nextCell, (CellPos{5, 4}));
    EXPECT_EQ(beside->nextCell, (CellPos{5, 5}));
}

TEST_F(GamePageTest, FieldStuckForThirtyOneFramesEndsTheGame) {
    StartQuiet(kGameLines);
    FillField();
    Frames(30);
    EXPECT_EQ(level()->updateCallback, &GamePage::Update);
    g_gameEndState = 4;
    Frame();
    EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
    EXPECT_EQ(level()->drawAfterCallback, &GameEndPage::Draw);
    EXPECT_EQ(g_gameEndState, -1);
}

// The game ends on the first frame that has been stuck for more than 30 frames in a row and for
// 310 ms or more, so a faster loop never ends it sooner than the pace the animations are made for.
TEST_F(GamePageTest, AStuckFieldEndsTheGameAfterThirtyOneFramesAndAtLeast310Milliseconds) {
    const struct {
        uint32_t frameMs;
        int32_t endingFrame;
    } cases[] = {{10, 31}, {1, 310}, {4, 78}, {7, 45}, {20, 31}, {100, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameMs << " ms a frame");
        StartQuiet(kGameLines);
        level()->updateCallback = &GamePage::Update;
        Frame(c.frameMs);  // an empty field is not stuck: the count starts again
        FillField();
        for (int32_t n = 1; n < c.endingFrame; ++n) Frame(c.frameMs);
        EXPECT_EQ(level()->updateCallback, &GamePage::Update);
        Frame(c.frameMs);
        EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
        g_playfield.ClearPieces();
    }
}

// A field whose last free cell is being entered is full only until the step ends: a fall or a move
// into it frees the cell it leaves, and a swap may make a line. The step time at level 1 (400 ms)
// is longer than the 31 frames of a field at rest, and the game goes on through it.
TEST_F(GamePageTest, APieceStepIntoTheLastFreeCellDoesNotEndTheGame) {
    const struct {
        const char* name;
        GameType type;
        CellPos freeCell;  // (-1, -1): the field is full
        CellPos stepper;
        CellPos partner;  // the swap's other piece, or (-1, -1)
    } cases[] = {
        {"a fall into the last free cell", kGameFalling, {3, 9}, {3, 8}, {-1, -1}},
        {"a move into the last free cell", kGameLines, {9, 9}, {9, 8}, {-1, -1}},
        {"a swap on a full field", kGameFalling, {-1, -1}, {4, 5}, {5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuiet(c.type);
        level()->updateCallback = &GamePage::Update;
        Frame();
        FillField({c.freeCell});
        Piece* stepper = g_playfield.FindPiece(c.stepper.x, c.stepper.y);
        ASSERT_NE(stepper, nullptr);
        if (c.partner.x >= 0) {
            Piece* partner = g_playfield.FindPiece(c.partner.x, c.partner.y);
            ASSERT_NE(partner, nullptr);
            stepper->SetState(PieceState::Swap);
            partner->SetState(PieceState::Swap);
            stepper->nextCell = partner->cell;
            partner->nextCell = stepper->cell;
        } else if (c.type == kGameLines) {
            stepper->target = c.freeCell;
            stepper->SetState(PieceState::Move);
        }
        Frames(45);  // the step takes 400 ms
        EXPECT_EQ(level()->updateCallback, &GamePage::Update);
        EXPECT_EQ(stepper->state, PieceState::Stay);
        // After a swap the field is full and at rest: it ends 31 frames later.
        if (c.partner.x >= 0) {
            Frames(31);
            EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
        }
        g_playfield.ClearPieces();
    }
}

// No two pieces share a cell, counting the cell a piece steps into; no piece but `mover` stands
// on `destination`.
testing::AssertionResult CellsApart(const Piece* mover, CellPos destination) {
    std::vector<CellPos> taken;
    for (const Piece* piece : g_pieceTable) {
        if (!piece) continue;
        if (piece != mover && piece->cell == destination)
            return testing::AssertionFailure() << "another piece took the destination";
        taken.push_back(piece->cell);
        const bool stepping = piece->state == PieceState::Move || piece->state == PieceState::Fall ||
                              piece->state == PieceState::Swap;
        if (stepping && piece->nextCell != piece->cell) taken.push_back(piece->nextCell);
    }
    std::sort(taken.begin(), taken.end(),
              [](const CellPos& a, const CellPos& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const auto shared = std::adjacent_find(taken.begin(), taken.end());
    if (shared != taken.end())
        return testing::AssertionFailure()
               << "two pieces share the cell (" << shared->x << ", " << shared->y << ")";
    return testing::AssertionSuccess();
}

// In the first game a piece on its way holds the cells of its step, not the cell it is heading
// for. The mover walks from (7, 9) through (8, 9) to the last free cell (9, 9); an arrival due while
// it steps, or in the very frame after the step that brought it next to its destination, must not
// take that destination: two pieces never share a cell, the mover ends on it, the arrivals fill
// the cells it left, and the full field ends the game.
TEST_F(GamePageTest, AnArrivalNeverTakesTheCellAMovingPieceIsHeadingFor) {
    const CellPos from{7, 9};
    const CellPos beside{8, 9};
    const CellPos destination{9, 9};
    const struct {
        const char* name;
        bool dueAfterTheStep;  // else due 200 ms into the first step, when the destination is the one free
                               // cell
    } cases[] = {{"due during the first step", false}, {"due in the frame after the first step", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuiet(kGameLines);
        level()->updateCallback = &GamePage::Update;
        Frame();
        FillField({beside, destination});
        Piece* mover = g_playfield.FindPiece(from.x, from.y);
        ASSERT_NE(mover, nullptr);
        ClickCell(from.x, from.y);
        ClickCell(destination.x, destination.y, false);
        ASSERT_EQ(mover->state, PieceState::Move);
        ASSERT_EQ(mover->nextCell, beside);
        if (!c.dueAfterTheStep) g_nextArrivalTime = g_frameTime + 200;
        bool arrivalQueued = false;
        for (int32_t n = 0; n < 400 && level()->updateCallback == &GamePage::Update; ++n) {
            Frame();
            if (c.dueAfterTheStep && !arrivalQueued && mover->cell == beside) {
                // The step ended in this frame: the next frame's arrival is due, and its draw of
                // a cell picks the second of the two free cells, the destination.
                arrivalQueued = true;
                g_nextArrivalTime = g_frameTime;
                GameRandom::QueueForTest({1});
            }
            const testing::AssertionResult apart = CellsApart(mover, destination);
            EXPECT_TRUE(apart) << "after frame " << n;
            if (!apart) break;
            // The arrivals' animations end after 300 ms.
            for (Piece* piece : g_pieceTable)
                if (piece && piece->state == PieceState::Appear && g_frameTime - piece->stateSince >= 300)
                    Post(piece, "BURN_END");
        }
        EXPECT_EQ(mover->state, PieceState::Stay);
        EXPECT_EQ(mover->cell, destination);
        EXPECT_EQ(CountPieces(), 100);
        EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
        g_playfield.ClearPieces();
    }
}

// A piece whose animation never posts the event its state waits for stays in that state; a full
// field holding one still ends the game, once the piece has stayed so for twelve seconds: the
// longest change that ends by itself, a Fireball's flight, takes ten.
TEST_F(GamePageTest, AFullFieldEndsTheGameWhenAPieceNeverLeavesItsChangingState) {
    const struct {
        const char* name;
        PieceKind kind;
        PieceState state;
    } cases[] = {{"appearing", 3, PieceState::Appear},
                 {"disappearing", 3, PieceState::Disappear},
                 {"a bonus taking effect", kKindCoin, PieceState::Activate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuiet(kGameLines);
        level()->updateCallback = &GamePage::Update;
        Frame();
        FillField({{9, 9}});
        Piece* stuck = Put(c.kind, 9, 9, c.state);
        ASSERT_EQ(stuck->state, c.state);
        Frames(1100);  // 11 s
        EXPECT_EQ(level()->updateCallback, &GamePage::Update);
        // At 12 s the piece counts as at rest; the field then ends the game after 31 frames that
        // have taken 310 ms.
        Frames(129);
        EXPECT_EQ(level()->updateCallback, &GamePage::Update);
        Frame();
        EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
        ASSERT_EQ(CountPieces(), 100);
        EXPECT_EQ(stuck->state, c.state) << "nothing times the piece out";
        g_playfield.ClearPieces();
    }
}

// The arrival that fills the last free cell completes a line: the field stays full while the
// arrival appears and while the line disappears, which together take longer than 31 frames of a
// field at rest; the game goes on with the cells the line frees.
TEST_F(GamePageTest, AnArrivalThatCompletesALineOnAFullFieldDoesNotEndTheGame) {
    StartQuiet(kGameFalling);
    level()->updateCallback = &GamePage::Update;
    Frame();
    FillField({{4, 0}});
    // Its neighbours (3, 0) and (5, 0) are of colour 4.
    Piece* arrival = Put(4, 4, 0, PieceState::Appear);
    Frames(20);
    Post(arrival, "BURN_END");
    Frame();
    ASSERT_EQ(CountInState(PieceState::Disappear), 3);
    Frames(19);
    for (Piece* piece : g_pieceTable)
        if (piece && piece->state == PieceState::Disappear) Post(piece, "DESTROY_END");
    Frame();
    EXPECT_EQ(level()->updateCallback, &GamePage::Update);
    EXPECT_EQ(CountPieces(), 97);
}

TEST_F(GamePageTest, AFreedCellOnTheThirtiethFrameResetsTheCount) {
    StartQuiet(kGameLines);
    FillField();
    Frames(29);
    g_pieceTable[0]->destroy = true;
    Frame();  // Disappear keeps the cell taken...
    g_playfield.ClearPieces();
    FillField({{0, 0}});
    Frame();  // ...but a free cell resets the count
    EXPECT_EQ(g_stuckFrames, 0);
    FillField();  // refill: count from 1 again
    Frames(30);
    EXPECT_EQ(level()->updateCallback, &GamePage::Update);
}

TEST_F(GamePageTest, EscapeOpensTheInGameMenuExceptOverAGameThatJustEnded) {
    StartQuiet(kGameLines);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyDown, 1);
    Frame();
    EXPECT_EQ(level()->updateCallback, &InGameMenuPage::Update);
    EXPECT_EQ(level()->drawAfterCallback, &InGameMenuPage::Draw);

    level()->updateCallback = &GamePage::Update;
    FillField();
    Frames(30);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyUp, 1);
    m_device.Add(m_clock->Milliseconds() + 2, Kind::KeyDown, 1);
    Frame();
    EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
}

TEST_F(GamePageTest, AlertSoundsWhileFewerThanTenCellsLackColour) {
    StartQuiet(kGameLines);
    std::vector<CellPos> free;
    for (int32_t i = 0; i < 9; ++i) free.push_back(CellPos{i, 9});
    FillField(free);
    Frame();
    EXPECT_TRUE(g_alertSounding);
    EXPECT_EQ(CountSound("ALERT"), 1);
    Frame();
    EXPECT_EQ(CountSound("ALERT"), 1);
    g_playfield.ClearPieces();
    FillField({{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}});
    Frame();
    EXPECT_FALSE(g_alertSounding);
}

TEST_F(GamePageTest, AnEmptiedFieldJumpsALevel) {
    StartQuiet(kGameLines);
    g_playfield.level = 1;
    g_playfield.score = 0;
    g_playfield.AddScore(5);
    Frame();
    EXPECT_EQ(g_playfield.score, 50);
    EXPECT_EQ(g_playfield.level, 2);
    Frame();
    EXPECT_EQ(g_playfield.score, 50);
}

TEST_F(GamePageTest, FourthGameFillsItsFieldAndRemovesClickedGroups) {
    g_playfield.NewGame(kGameGroups);
    GameRandom::QueueForTest(std::vector<int32_t>(400, 0));  // every cell colour 1
    Frame();
    EXPECT_EQ(CountPieces(), 400);
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y = 0; y < 20; ++y) {
            const Piece* piece = g_pieceTable[x * 20 + y];
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->cell, (CellPos{x, y}));
        }
    EXPECT_EQ(g_pieceTable[0]->item->GetType(), "Item.Brick1h");
    ClickCell(3, 3, false);
    EXPECT_EQ(CountInState(PieceState::Disappear), 400);
    EXPECT_EQ(g_playfield.score, (5 * 400 - 6) * 1);
    for (Piece* piece : g_pieceTable)
        if (piece) Post(piece, "DESTROY_END");
    Frame();
    EXPECT_EQ(CountPieces(), 0);
    EXPECT_TRUE(level()->items.empty());
    Frames(31);
    EXPECT_EQ(level()->updateCallback, &PlayfieldClearedPage::Update);
    EXPECT_EQ(g_clearedPageState, -1);
}

TEST_F(GamePageTest, FourthGameStuckWithPiecesLeftIsGameOver) {
    StartQuiet(kGameGroups);
    Put(1, 0, 19);
    Put(2, 1, 19);
    g_playfield.score = 10;
    Frames(31);
    EXPECT_EQ(level()->updateCallback, &GameEndPage::Update);
}

TEST_F(GamePageTest, ASelectedPieceDeletedInTheFrameIsDroppedFirst) {
    StartQuiet(kGameLines);
    Piece* a = Put(2, 0, 0);
    ClickCell(0, 0, false);
    ASSERT_EQ(g_selectedPiece, a);
    a->SetState(PieceState::Disappear);
    Post(a, "DESTROY_END");
    Frame();
    EXPECT_EQ(g_selectedPiece, nullptr);
    EXPECT_EQ(CountPieces(), 0);
}

}  // namespace
