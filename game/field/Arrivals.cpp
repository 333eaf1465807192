// Arrivals of the first three games on a timer that quickens with the level, with a bonus (first
// and second game) or a refill of the whole top row (third game) for every twenty removed pieces;
// the fourth game's closing of empty columns; and the test that ends a game on a stuck field.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "platform/Vector2.h"

namespace {

// A colour different from the previous arrival's, which it then becomes.
int32_t DrawArrivalColour() {
    int32_t colour = 0;
    do {
        colour = GameRandom::Next() % 6 + 1;
    } while (colour == g_lastArrivalColour);
    g_lastArrivalColour = colour;
    return colour;
}

Item* CreatePieceItem(Level* level, const std::string& name, int32_t x, int32_t y, int32_t drawOrder) {
    if (!level) return nullptr;
    const Vector2 position(static_cast<float>(x), static_cast<float>(y));
    auto* item = static_cast<Item*>(level->CreateObject(DataNames::kItemLibrary, name, &position));
    if (item) item->drawOrder = drawOrder;
    return item;
}

// Adds the piece for a new item; when the piece table has no free slot the item goes again.
Piece* AddPieceFor(Level* level, Item* item, PieceKind kind, int32_t x, int32_t y) {
    if (!item) return nullptr;
    Piece* piece = g_playfield.AddPiece(kind, x, y, item);
    if (!piece) level->DeleteObject(item->GetName(false));
    return piece;
}

uint32_t ArrivalInterval(int32_t level) {
    // Computed in double and added as an unsigned number, so the sum wraps with the clock.
    return static_cast<uint32_t>(1500.0 / std::sqrt(std::sqrt(static_cast<double>(level))));
}

}  // namespace

bool Playfield::PickSpawnCell() {
    g_cellsWithoutColour = g_fieldWidth * g_fieldHeight;
    RebuildGrid();
    int32_t empty = 0;
    int32_t emptyTop = 0;
    for (int32_t x = 0; x < g_fieldWidth; ++x)
        for (int32_t y = 0; y < g_fieldHeight; ++y) {
            if (grid[x][y] == 0) {
                ++empty;
                if (y == 0) ++emptyTop;
            }
            if (PlayfieldCells::IsColour(grid[x][y])) --g_cellsWithoutColour;
        }
    if (empty == 0) return false;
    if (gameType == kGameFalling || gameType == kGameGroups) {
        if (emptyTop == 0) {
            spawnCell = CellPos{-1, -1};
            return true;
        }
        int32_t k = GameRandom::Next() % emptyTop;
        for (int32_t x = 0; x < g_fieldWidth; ++x)
            if (grid[x][0] == 0 && k-- == 0) {
                spawnCell = CellPos{x, 0};
                break;
            }
        return true;
    }
    // The k-th free cell, column by column. A moving piece holds only the cells of its step, not
    // the one it is heading for: an arrival there would take that piece's destination, so the
    // next free cell in the same order (wrapping) that no piece is heading for is taken instead,
    // and none at all while every free cell is one.
    const int32_t cells = g_fieldWidth * g_fieldHeight;
    int32_t k = GameRandom::Next() % empty;
    int32_t first = 0;
    for (; first < cells; ++first)
        if (grid[first / g_fieldHeight][first % g_fieldHeight] == 0 && k-- == 0) break;
    spawnCell = CellPos{-1, -1};
    for (int32_t n = 0; n < cells; ++n) {
        const int32_t at = (first + n) % cells;
        const int32_t x = at / g_fieldHeight;
        const int32_t y = at % g_fieldHeight;
        if (grid[x][y] == 0 && marks[x][y].count == 0) {
            spawnCell = CellPos{x, y};
            break;
        }
    }
    return true;
}

void Playfield::SpawnTick(int32_t, FrameInfo* frame) {
    RebuildGrid();
    if (!PickSpawnCell()) return;
    if (!PlayfieldCells::ArrivalDue(g_frameTime, g_nextArrivalTime) || spawnCell.x == -1) return;
    Level* level = frame ? frame->level : nullptr;
    const CellPos at = spawnCell;
    const int32_t px = PlayfieldCells::PixelX(at.x);
    const int32_t py = PlayfieldCells::PixelY(at.y);

    const int32_t colour = DrawArrivalColour();
    g_clockSounding = false;  // the next arrival ends the Clock bonus's ticking

    if (bonusCountdown > 0 && gameType != kGameGroups) {
        Item* item = CreatePieceItem(level, DataNames::kPieceNames[colour], px, py, 0);
        if (Piece* piece = AddPieceFor(level, item, colour, at.x, at.y)) piece->SetState(PieceState::Appear);
    } else {
        const PieceKind bonus = GameRandom::Next() % 7 + kFirstBonusKind;
        if (gameType == kGameLines || gameType == kGameSquares) {
            Item* item = CreatePieceItem(level, PlayfieldCells::KindName(bonus), px, py, 2);
            if (Piece* piece = AddPieceFor(level, item, bonus, at.x, at.y))
                piece->SetState(PieceState::Appear);
            Effects::PlaySound(DataNames::Sound::kBonuce);
        } else if (gameType == kGameFalling) {
            for (int32_t x = 0; x < g_fieldWidth; ++x) {
                if (grid[x][0] != 0) continue;
                const int32_t refill = DrawArrivalColour();
                Item* item = CreatePieceItem(level, DataNames::kPieceNames[refill], PlayfieldCells::PixelX(x),
                                             static_cast<int32_t>(kFieldTop), 0);
                if (Piece* piece = AddPieceFor(level, item, refill, x, 0)) piece->SetState(PieceState::Stay);
            }
        }
        bonusCountdown += 20;
    }
    g_nextArrivalTime = g_frameTime + ArrivalInterval(this->level);
}

void Playfield::CloseEmptyColumns() {
    RebuildGrid();
    auto columnEmpty = [this](int32_t x) {
        for (int32_t y = 0; y < g_fieldHeight; ++y)
            if (grid[x][y] != 0) return false;
        return true;
    };
    int32_t x = 0;
    while (x < g_fieldWidth && columnEmpty(x)) ++x;
    while (x < g_fieldWidth && !columnEmpty(x)) ++x;
    const int32_t gap = x;
    if (gap >= g_fieldWidth) return;
    const int32_t left = gap - 1;
    int32_t right = gap + 1;
    while (right < g_fieldWidth && columnEmpty(right)) ++right;
    if (right >= g_fieldWidth) return;

    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot)
        if (g_pieceTable[slot] && g_pieceTable[slot]->state != PieceState::Stay) return;

    const int32_t centre = g_fieldWidth / 2;
    const int32_t shift = right - left - 1;
    const bool moveLeftBlock = std::abs(left - centre) > std::abs(right - centre);
    for (int32_t slot = 0; slot < slots; ++slot) {
        Piece* piece = g_pieceTable[slot];
        if (!piece) continue;
        if (moveLeftBlock && piece->cell.x <= left) {
            piece->target = CellPos{piece->cell.x + shift, piece->cell.y};
            piece->SetState(PieceState::Move);
        } else if (!moveLeftBlock && piece->cell.x >= right) {
            piece->target = CellPos{piece->cell.x - shift, piece->cell.y};
            piece->SetState(PieceState::Move);
        }
    }
}

bool Playfield::IsStuck() {
    if (gameType != kGameGroups) return !PickSpawnCell();
    for (int32_t x = 0; x < g_fieldWidth; ++x)
        for (int32_t y = 0; y < g_fieldHeight; ++y) {
            const int32_t value = grid[x][y];
            if (value == -1) return false;
            if (value == 0) continue;
            if ((x + 1 < g_fieldWidth && grid[x + 1][y] == value) ||
                (y + 1 < g_fieldHeight && grid[x][y + 1] == value))
                return false;
        }
    return true;
}
