#include "game/field/Playfield.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/field/Piece.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

int32_t g_fieldWidth = 10;
int32_t g_fieldHeight = 10;
float g_cellWidth = 53.0f;
float g_cellHeight = 53.0f;
Piece* g_pieceTable[kPieceTableSize] = {};
int32_t g_stepTime = 400;
uint32_t g_frameTime = 0;
uint32_t g_nextArrivalTime = 0;
int32_t g_currentColour = 0;
int32_t g_lastArrivalColour = -1;
int32_t g_cellsWithoutColour = 100;
Piece* g_selectedPiece = nullptr;
bool g_alertSounding = false;
bool g_clockSounding = false;
bool g_scoredSinceLevelJump = false;
uint32_t g_levelUpTime = 0;
int32_t g_stuckFrames = 0;
int32_t g_stuckMilliseconds = 0;
CellPos g_clickCell;
uint32_t g_pathDistance[kMaxFieldSide][kMaxFieldSide] = {};
CellPos g_pathPredecessor[kMaxFieldSide][kMaxFieldSide] = {};
// Written by every new game and by the sub-pages; the playing screen's drawing copies it back
// into the renderer.
uint8_t g_savedItemCacheFlag = 0;

namespace {

struct Playfield MakeResetPlayfield() {
    struct Playfield field;
    field.Reset();
    return field;
}

const char16_t* NameKeyOf(GameType type) {
    switch (type) {
        case kGameLines:
            return DataNames::TextKey::kMenuGame1;
        case kGameSquares:
            return DataNames::TextKey::kMenuGame2;
        case kGameFalling:
            return DataNames::TextKey::kMenuGame3;
        case kGameGroups:
            return DataNames::TextKey::kMenuGame4;
        default:
            return nullptr;
    }
}

void SetCell(Playfield& field, CellPos cell, int32_t value) {
    if (PlayfieldCells::Inside(cell.x, cell.y)) field.grid[cell.x][cell.y] = value;
}

bool HoldsItem(const Level* level, const Item* item) {
    return level && std::find(level->items.begin(), level->items.end(), item) != level->items.end();
}

Level* LevelHolding(Level* preferred, const Item* item) {
    if (HoldsItem(preferred, item)) return preferred;
    for (const auto& episode : Episodes::List) {
        if (!episode) continue;
        for (const auto& level : episode->levels)
            if (HoldsItem(level.get(), item)) return level.get();
    }
    return preferred;
}

}  // namespace

Playfield g_playfield = MakeResetPlayfield();

namespace PlayfieldCells {

int32_t SlotsInUse() {
    return std::min(g_fieldWidth * g_fieldHeight + 3, kPieceTableSize);
}

bool Inside(int32_t x, int32_t y) {
    return x >= 0 && x < g_fieldWidth && y >= 0 && y < g_fieldHeight;
}

int32_t PixelX(int32_t x) {
    return static_cast<int32_t>(static_cast<float>(x) * g_cellWidth + kFieldLeft);
}

int32_t PixelY(int32_t y) {
    return static_cast<int32_t>(static_cast<float>(y) * g_cellHeight + kFieldTop);
}

std::string KindName(PieceKind kind) {
    if (IsColour(kind))
        return g_playfield.gameType == kGameGroups ? DataNames::kLargeFieldPieceNames[kind]
                                                   : DataNames::kPieceNames[kind];
    if (kind >= kFirstBonusKind && kind <= kKindCoin) return DataNames::kPieceNames[kind];
    return std::string();
}

bool IsColour(PieceKind kind) {
    return kind >= 1 && kind <= 6;
}

bool ArrivalDue(uint32_t frameTime, uint32_t nextArrivalTime) {
    return static_cast<int32_t>(frameTime - nextArrivalTime) > 0;
}

void DeletePieceInSlot(int32_t slot, Level* level) {
    if (slot < 0 || slot >= kPieceTableSize || !g_pieceTable[slot]) return;
    Piece* piece = g_pieceTable[slot];
    if (g_selectedPiece == piece) g_selectedPiece = nullptr;
    if (piece->item) {
        // The item may lie on the other playing level when a game was left without clearing
        // its pieces; it is deleted where it is.
        Level* owner = LevelHolding(level, piece->item);
        const std::string name = piece->item->GetName(false);
        if (owner) owner->DeleteObject(name);
    }
    delete piece;
    g_pieceTable[slot] = nullptr;
}

}  // namespace PlayfieldCells

void Playfield::ApplyGameSettings(GameType type) {
    if (type == kGameGroups) {
        g_cellWidth = g_cellHeight = 26.5f;
        g_fieldWidth = g_fieldHeight = 20;
    } else {
        g_cellWidth = g_cellHeight = 53.0f;
        g_fieldWidth = g_fieldHeight = 10;
    }
}

void Playfield::NewGame(GameType type) {
    pattern.Generate();
    pattern.time = Engine::GetTime() + 10000;
    newFieldPending = true;
    colourCount = 4;
    bonusCountdown = 20;
    level = 1;
    score = 0;
    // One millisecond in the past: the first playing frame is due for an arrival, and the time
    // stays near the clock, so the wrap-safe comparison holds.
    g_nextArrivalTime = Engine::GetTime() - 1;
    SoundServer::StopAllSounds();
    const char16_t* key = NameKeyOf(type);
    gameName = key ? TextTable::Lookup(key) : nullptr;
    gameType = type;
    if (type == kGameFalling) bonusCountdown = -20;
    TheRenderer.useItemCache = (type == kGameGroups) ? 1 : 0;
    ApplyGameSettings(type);
    AddScore(0);
    TheRenderer.itemCacheDirty = 1;
    g_savedItemCacheFlag = TheRenderer.useItemCache;
}

void Playfield::Reset() {
    pattern.state = 0;
    spawnCell = CellPos{0, 0};
    // The steps of a new game of type 0 that concern the field alone: the text table, the sound
    // server and the renderer are not there yet, and the first real new game sets them.
    pattern.Generate();
    pattern.time = 10000;
    colourCount = 4;
    g_nextArrivalTime = 0;
    gameName = nullptr;
    gameType = kGameLines;
    ApplyGameSettings(kGameLines);
    g_stepTime = 400;
    level = 1;
    score = 0;
    newFieldPending = false;
    bonusCountdown = 20;
    for (ScorePopup& popup : popups) popup = ScorePopup();
}

void Playfield::ClearPieces() {
    // Every slot, not only those of the current field size: a game of the other size may have
    // left pieces beyond them.
    Level* level = GameEpisode::CurrentLevel();
    for (int32_t slot = 0; slot < kPieceTableSize; ++slot) PlayfieldCells::DeletePieceInSlot(slot, level);
    g_selectedPiece = nullptr;
}

void Playfield::RebuildGrid() {
    for (auto& column : grid)
        for (int32_t& cell : column) cell = 0;
    for (auto& column : marks)
        for (DestinationMarks& mark : column) mark = DestinationMarks();
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Piece* piece = g_pieceTable[slot];
        if (!piece) continue;
        const bool takesCells = piece->kind != kKindFireball;
        switch (piece->state) {
            case PieceState::Stay:
            case PieceState::Select:
            case PieceState::Blocked:
                SetCell(*this, piece->cell, piece->kind);
                break;
            case PieceState::Move:
                if (PlayfieldCells::Inside(piece->target.x, piece->target.y)) {
                    DestinationMarks& mark = marks[piece->target.x][piece->target.y];
                    if (mark.count < 6) mark.kinds[mark.count++] = piece->kind;
                }
                [[fallthrough]];
            case PieceState::Fall:
            case PieceState::Swap:
            case PieceState::Activate:
                if (takesCells) {
                    SetCell(*this, piece->nextCell, -1);
                    SetCell(*this, piece->cell, -1);
                }
                break;
            case PieceState::Disappear:
            case PieceState::Appear:
                SetCell(*this, piece->cell, -1);
                break;
        }
    }
}

Piece* Playfield::AddPiece(PieceKind kind, int32_t x, int32_t y, Item* item) {
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (g_pieceTable[slot]) continue;
        if (item) item->animState.eventName[0] = 0;
        g_pieceTable[slot] = new Piece(kind, x, y, item);
        return g_pieceTable[slot];
    }
    return nullptr;
}

Piece* Playfield::FindPiece(int32_t x, int32_t y) {
    // A flying Fireball takes no cell and may pass over a settled piece; the piece that owns the
    // cell is the one found, and the Fireball only when nothing else stands there.
    Piece* fireball = nullptr;
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        Piece* piece = g_pieceTable[slot];
        if (!piece || !piece->IsAt(x, y)) continue;
        if (piece->kind == kKindFireball && piece->state == PieceState::Activate) {
            if (!fireball) fireball = piece;
            continue;
        }
        return piece;
    }
    return fireball;
}
