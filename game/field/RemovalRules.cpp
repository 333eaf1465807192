// The removal rules of the four games, tested at one cell: the cell where a piece has just come
// to rest or, in the fourth game, the cell the player clicked. Removed pieces are only put into
// their Disappear state here; their animation and deletion belong to the pieces and the page.
// Also the score of a removal, the rise of the level with the step time that follows it, the
// score pop-ups and the second game's target pattern.

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"

namespace {

// The target-pattern shapes: a size byte (always 3), then 3 x 3 cells, byte 1 + 3i + j for the
// column offset i and row offset j; 0 means any, 1 to 6 a colour before recolouring.
constexpr int8_t kFieldShapes[20][10] = {
    {3, 1, 1, 1, 1, 0, 1, 1, 1, 1}, {3, 1, 2, 2, 1, 0, 2, 1, 1, 2}, {3, 0, 1, 0, 1, 0, 1, 0, 1, 0},
    {3, 1, 0, 1, 0, 2, 0, 1, 0, 1}, {3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {3, 0, 1, 0, 1, 1, 1, 0, 1, 0},
    {3, 1, 2, 2, 1, 0, 1, 2, 2, 1}, {3, 1, 2, 0, 0, 1, 2, 3, 0, 1}, {3, 1, 2, 3, 4, 5, 6, 0, 0, 0},
    {3, 1, 1, 1, 0, 1, 0, 0, 0, 0}, {3, 0, 2, 0, 1, 0, 3, 0, 4, 0}, {3, 1, 0, 0, 0, 1, 6, 1, 0, 0},
    {3, 0, 3, 0, 0, 3, 0, 4, 3, 4}, {3, 4, 0, 5, 0, 0, 0, 3, 0, 6}, {3, 1, 0, 0, 0, 2, 0, 0, 0, 3},
    {3, 0, 0, 6, 0, 5, 0, 4, 0, 0}, {3, 3, 0, 0, 3, 3, 3, 0, 0, 3}, {3, 0, 0, 5, 5, 5, 5, 5, 0, 0},
    {3, 3, 3, 3, 0, 0, 0, 2, 0, 2}, {3, 1, 1, 1, 5, 3, 5, 0, 3, 0},
};

int64_t Threshold(int64_t level) {
    return 50 * level * level;
}

int64_t PointsFor(GameType type, int64_t n, int64_t level) {
    switch (type) {
        case kGameLines:
            return 5 * (n - 3) * level;
        case kGameGroups:
            return (5 * n - 6) * level;
        case kGameSquares:
            return (5 * n - 12) * level;
        case kGameFalling:
            return (5 * n - 9) * level;
        default:
            return 0;
    }
}

int32_t Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

void PlayfieldPattern::Generate() {
    for (auto& column : cells)
        for (int32_t& cell : column) cell = 0;
    const int32_t s = GameRandom::Next() % 20;
    GameRandom::Next();  // drawn and not used
    size = kFieldShapes[s][0];
    const int32_t r = GameRandom::Next() % 6;
    for (int32_t i = 0; i < size; ++i)
        for (int32_t j = 0; j < size; ++j) {
            const int32_t v = kFieldShapes[s][1 + 3 * i + j];
            if (v != 0) cells[i][j] = (v + r) % 6 + 1;
        }
}

void Playfield::PutIntoDisappear(int32_t x, int32_t y) {
    if (Piece* piece = FindPiece(x, y)) piece->SetState(PieceState::Disappear);
}

CellPos Playfield::WalkLine(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    CellPos last{x, y};
    for (int32_t cx = x + dx, cy = y + dy; PlayfieldCells::Inside(cx, cy) && grid[cx][cy] == g_currentColour;
         cx += dx, cy += dy)
        last = CellPos{cx, cy};
    return last;
}

bool Playfield::IsSquareAt(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    if (!PlayfieldCells::Inside(x + dx, y + dy) || !PlayfieldCells::Inside(x, y)) return false;
    const int32_t value = grid[x][y];
    return grid[x + dx][y + dy] == value && grid[x][y + dy] == value && grid[x + dx][y] == value;
}

int32_t Playfield::MarkGroup(int32_t x, int32_t y) {
    Piece* piece = FindPiece(x, y);
    // A piece already disappearing is not counted again; this also ends the walk where two pieces
    // share a cell and the grid still shows the colour of the other one.
    if (!piece || piece->state == PieceState::Disappear) return 0;
    piece->SetState(PieceState::Disappear);
    int32_t count = 1;
    const CellPos neighbours[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const CellPos& n : neighbours)
        if (PlayfieldCells::Inside(n.x, n.y) && grid[n.x][n.y] == g_currentColour)
            count += MarkGroup(n.x, n.y);
    return count;
}

void Playfield::TestPattern(int32_t* count) {
    if (pattern.state != 1) return;
    for (int32_t ox = 0; ox <= g_fieldWidth - pattern.size; ++ox) {
        for (int32_t oy = 0; oy <= g_fieldHeight - pattern.size; ++oy) {
            bool match = true;
            for (int32_t i = 0; i < pattern.size && match; ++i)
                for (int32_t j = 0; j < pattern.size && match; ++j)
                    if (pattern.cells[i][j] != 0 && pattern.cells[i][j] != grid[ox + i][oy + j])
                        match = false;
            if (!match) continue;
            for (int32_t i = 0; i < pattern.size; ++i)
                for (int32_t j = 0; j < pattern.size; ++j)
                    if (pattern.cells[i][j] != 0) PutIntoDisappear(ox + i, oy + j);
            *count = pattern.size * pattern.size;
            bonusCountdown = pattern.size * pattern.size;
            RebuildGrid();
            pattern.Generate();
            pattern.state = 2;
            Effects::PlaySound(DataNames::Sound::kCheers);
        }
    }
}

void Playfield::ResolveAt(int32_t x, int32_t y) {
    RebuildGrid();
    const Piece* piece = FindPiece(x, y);
    if (!piece) return;
    g_currentColour = piece->kind;
    if (g_currentColour >= kFirstBonusKind) return;

    int32_t count = 0;
    // Puts every piece of the line from `from` to `to` (stepping by (sx, sy)) into Disappear except
    // the one at (x, y), when the line is long enough.
    auto removeLine = [&](CellPos from, CellPos to, int32_t sx, int32_t sy, int32_t minimum) {
        const int32_t length = (sx != 0 ? (to.x - from.x) * sx : (to.y - from.y) * sy) + 1;
        if (length < minimum) return;
        for (int32_t k = 0; k < length; ++k) {
            const int32_t cx = from.x + k * sx;
            const int32_t cy = from.y + k * sy;
            if (cx == x && cy == y) continue;
            PutIntoDisappear(cx, cy);
            ++count;
        }
    };

    switch (gameType) {
        case kGameLines: {
            const CellPos left = WalkLine(-1, 0, x, y);
            const CellPos right = WalkLine(+1, 0, x, y);
            const CellPos down = WalkLine(0, +1, x, y);
            const CellPos up = WalkLine(0, -1, x, y);
            const CellPos upLeft = WalkLine(-1, -1, x, y);
            const CellPos upRight = WalkLine(+1, -1, x, y);
            const CellPos downLeft = WalkLine(-1, +1, x, y);
            const CellPos downRight = WalkLine(+1, +1, x, y);
            removeLine(left, right, 1, 0, 5);
            removeLine(up, down, 0, 1, 5);
            removeLine(upLeft, downRight, 1, 1, 5);
            removeLine(upRight, downLeft, -1, 1, 5);
            break;
        }
        case kGameFalling: {
            const CellPos left = WalkLine(-1, 0, x, y);
            const CellPos right = WalkLine(+1, 0, x, y);
            const CellPos down = WalkLine(0, +1, x, y);
            const CellPos up = WalkLine(0, -1, x, y);
            removeLine(left, right, 1, 0, 3);
            removeLine(up, down, 0, 1, 3);
            break;
        }
        case kGameSquares:
            if (IsSquareAt(-1, -1, x, y) || IsSquareAt(-1, +1, x, y) || IsSquareAt(+1, -1, x, y) ||
                IsSquareAt(+1, +1, x, y))
                count = MarkGroup(x, y);
            TestPattern(&count);
            break;
        case kGameGroups: {
            const CellPos neighbours[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            bool paired = false;
            for (const CellPos& n : neighbours)
                if (PlayfieldCells::Inside(n.x, n.y) && grid[n.x][n.y] == grid[x][y]) paired = true;
            if (paired) count = MarkGroup(x, y);
            break;
        }
        default:
            break;
    }

    if ((gameType == kGameLines || gameType == kGameFalling) && count > 0) {
        PutIntoDisappear(x, y);
        ++count;
    }
    if (count > 0) {
        const int32_t points = AddScore(count);
        AddScorePopup(x, y, points);
        Effects::PlaySound(DataNames::Sound::kLineDelete2);
    }
}

int32_t Playfield::AddScore(int32_t n) {
    // Score and level arithmetic runs in 64 bits and the score stops at the largest 32-bit value,
    // so no long game can wrap it negative.
    int64_t points = 0;
    if (n > 0) {
        g_scoredSinceLevelJump = true;
        bonusCountdown = Saturate(static_cast<int64_t>(bonusCountdown) - n);
        points = PointsFor(gameType, n, level);
    }
    if (n < 0 && g_scoredSinceLevelJump) {
        score = Saturate(Threshold(level));
        g_scoredSinceLevelJump = false;
    }
    score = Saturate(static_cast<int64_t>(score) + points);
    while (score >= Threshold(level)) {
        ++level;
        Effects::PlaySound(DataNames::Sound::kNextLevel1);
        g_levelUpTime = Engine::GetTime();
    }
    if (gameType == kGameGroups)
        g_stepTime = 200;
    else
        g_stepTime = static_cast<int32_t>(400.0 / std::sqrt(std::sqrt(static_cast<double>(level))));
    return Saturate(points);
}

void Playfield::AddScorePopup(int32_t x, int32_t y, int32_t points) {
    for (ScorePopup& popup : popups) {
        // Free once it has shown for 1000 ms; the age is an unsigned difference, so the test holds
        // across the wrap of the clock.
        if (g_frameTime - popup.startTime > 1000) {
            popup.x = x;
            popup.y = y;
            popup.points = points;
            popup.startTime = g_frameTime;
            return;
        }
    }
}
