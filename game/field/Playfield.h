#pragma once
// The playing field shared by the four games: a square grid of cells holding coloured pieces and
// bonus pieces, the table of live pieces, and the globals that size and time the field.
//
// The grid is a cache: it is rebuilt from the piece table at the start of every rule, search and
// arrival test and after every state change of a piece, so it always shows the states set so far.
// A cell holds 0 when empty, the kind of a settled piece (1 to 6 colour, 7 to 13 bonus), or -1
// while a piece appears, disappears, moves, falls, swaps or activates there.
//
// Everything here runs on the one thread, inside the playing level's update callback or the
// sub-pages that start games. Cell (x, y) counts x from the left and y from the top; its pixel
// position on the screen is (x * cell width + 33, y * cell height + 36).

#include <cstdint>
#include <string>

namespace host {
class Surface;
}
class Item;
class Level;
struct FrameInfo;
struct Piece;

using GameType = int32_t;
using PieceKind = int32_t;

// The game types by their place on the game-choice page: games 1 to 4 are types 0, 2, 3 and 1.
inline constexpr GameType kGameLines = 0;    // game 1: lines of five
inline constexpr GameType kGameGroups = 1;   // game 4: click on a group, columns close
inline constexpr GameType kGameSquares = 2;  // game 2: squares grow into groups, target pattern
inline constexpr GameType kGameFalling = 3;  // game 3: lines of three after swaps

inline constexpr PieceKind kKindClock = 7;
inline constexpr PieceKind kKindBomb = 8;
inline constexpr PieceKind kKindRainbow = 9;
inline constexpr PieceKind kKindSwitch = 10;
inline constexpr PieceKind kKindMetla = 11;
inline constexpr PieceKind kKindFireball = 12;
inline constexpr PieceKind kKindCoin = 13;
inline constexpr PieceKind kFirstBonusKind = kKindClock;

inline constexpr int32_t kMaxFieldSide = 20;
inline constexpr int32_t kPieceTableSize = 403;
inline constexpr float kFieldLeft = 33.0f;
inline constexpr float kFieldTop = 36.0f;

struct CellPos {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellPos&) const = default;
};

// The second game's target pattern: N x N cells (N always 3), 0 for any, 1 to 6 a colour.
struct PlayfieldPattern {
    int32_t state = 0;  // 0 hidden, 1 shown, 2 "Combo"
    int32_t size = 3;
    int32_t cells[5][5] = {};  // [column offset][row offset]
    uint32_t time = 0;         // clock time of the next display change

    void Generate();
    // Draws the pattern centred on (x, y), or the "Combo" blink, and advances the display state
    // (game/playing/PlayingScreen.cpp).
    void UpdateDraw(host::Surface* target, int32_t x, int32_t y);
};

struct ScorePopup {
    int32_t x = 0;
    int32_t y = 0;
    int32_t points = 0;
    uint32_t startTime = 0;
};

struct DestinationMarks {
    int32_t count = 0;
    int32_t kinds[6] = {};
};

struct Playfield {
    GameType gameType = kGameLines;
    const char16_t* gameName = nullptr;  // owned by the text table; null when the key is missing
    int32_t colourCount = 4;
    int32_t level = 1;
    int32_t score = 0;
    int32_t bonusCountdown = 20;
    bool newFieldPending = false;
    PlayfieldPattern pattern;
    ScorePopup popups[10];
    int32_t grid[kMaxFieldSide][kMaxFieldSide] = {};  // [x][y]
    DestinationMarks marks[kMaxFieldSide][kMaxFieldSide];
    CellPos spawnCell;

    // The state before the first game. Touches only the field and its globals, so it is safe to
    // run during static initialisation, before the texts, the sounds and the renderer exist.
    void Reset();
    void NewGame(GameType type);
    // Deletes every piece and its item, and drops the selection.
    void ClearPieces();
    void RebuildGrid();
    // Creates a piece in the lowest free slot of the range in use; null when every slot there is
    // taken (the caller then deletes the item it made for the piece).
    Piece* AddPiece(PieceKind kind, int32_t x, int32_t y, Item* item);
    Piece* FindPiece(int32_t x, int32_t y);

    // Removal rules and scoring.
    void ResolveAt(int32_t x, int32_t y);
    CellPos WalkLine(int32_t dx, int32_t dy, int32_t x, int32_t y);
    bool IsSquareAt(int32_t dx, int32_t dy, int32_t x, int32_t y);
    int32_t MarkGroup(int32_t x, int32_t y);
    int32_t AddScore(int32_t n);
    void AddScorePopup(int32_t x, int32_t y, int32_t points);

    // Arrivals, column closing and the stuck test.
    bool PickSpawnCell();
    void SpawnTick(int32_t elapsedMilliseconds, FrameInfo* frame);
    void CloseEmptyColumns();
    bool IsStuck();

  private:
    void TestPattern(int32_t* count);
    void PutIntoDisappear(int32_t x, int32_t y);
    void ApplyGameSettings(GameType type);
};

extern Playfield g_playfield;

extern int32_t g_fieldWidth;
extern int32_t g_fieldHeight;
extern float g_cellWidth;
extern float g_cellHeight;
extern Piece* g_pieceTable[kPieceTableSize];
extern int32_t g_stepTime;
extern uint32_t g_frameTime;
extern uint32_t g_nextArrivalTime;
extern int32_t g_currentColour;
extern int32_t g_lastArrivalColour;
extern int32_t g_cellsWithoutColour;
extern Piece* g_selectedPiece;
extern bool g_alertSounding;
extern bool g_clockSounding;
extern bool g_scoredSinceLevelJump;
extern uint32_t g_levelUpTime;
extern int32_t g_stuckFrames;
// The milliseconds those stuck frames took, each frame's elapsed time counted.
extern int32_t g_stuckMilliseconds;
extern CellPos g_clickCell;
extern uint32_t g_pathDistance[kMaxFieldSide][kMaxFieldSide];
extern CellPos g_pathPredecessor[kMaxFieldSide][kMaxFieldSide];
// The renderer's item-cache flag as it was when a sub-page was entered, also written by every new
// game; the playing screen's drawing copies it back into the renderer.
extern uint8_t g_savedItemCacheFlag;

namespace PlayfieldCells {

// Slots of g_pieceTable in use for the current field: width x height + 3.
int32_t SlotsInUse();
bool Inside(int32_t x, int32_t y);
// The cell's pixel position, each axis truncated toward zero.
int32_t PixelX(int32_t x);
int32_t PixelY(int32_t y);
// The library object and animation name of a kind: "Brick" and the colour digit ("h" appended in
// the fourth game), or the bonus name; empty for a kind outside 1 to 13.
std::string KindName(PieceKind kind);
bool IsColour(PieceKind kind);
// The arrival time is due once the frame time has passed it; the difference is taken as a
// signed 32-bit value, so the test holds across the wrap of the millisecond clock.
bool ArrivalDue(uint32_t frameTime, uint32_t nextArrivalTime);
// Deletes the piece in the slot with its item, ending its looping sound and dropping the selection
// when it held the piece. The item is deleted from `level` when it lies there, otherwise from the
// level of the current episode that holds it.
void DeletePieceInSlot(int32_t slot, Level* level);

}  // namespace PlayfieldCells
