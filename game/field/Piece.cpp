#include "game/field/Piece.h"

#include <cstring>
#include <string>

#include "engine/scene/Item.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/field/GameRandom.h"
#include "game/field/Playfield.h"
#include "platform/SoundServer.h"
#include "platform/Vector2.h"

namespace {

const char* ActionOf(PieceState state) {
    switch (state) {
        case PieceState::Stay:
            return DataNames::Action::kStay;
        case PieceState::Move:
        case PieceState::Blocked:
        case PieceState::Fall:
        case PieceState::Swap:
            return DataNames::Action::kMove;
        case PieceState::Disappear:
            return DataNames::Action::kDisappear;
        case PieceState::Appear:
            return DataNames::Action::kAppear;
        case PieceState::Select:
            return DataNames::Action::kSelect;
        case PieceState::Activate:
            return DataNames::Action::kActivate;
    }
    return DataNames::Action::kStay;
}

bool FallingGame() {
    return g_playfield.gameType == kGameFalling || g_playfield.gameType == kGameGroups;
}

bool FreeBelow(const CellPos& cell) {
    return cell.y < g_fieldHeight - 1 && PlayfieldCells::Inside(cell.x, cell.y + 1) &&
           g_playfield.grid[cell.x][cell.y + 1] == 0;
}

}  // namespace

Piece::Piece(PieceKind pieceKind, int32_t x, int32_t y, Item* pieceItem)
    : cell{x, y}, target{x, y}, nextCell{x, y}, kind(pieceKind), item(pieceItem), stateSince(g_frameTime) {}

Piece::~Piece() {
    SoundServer::EndLoop(&effectSound);
}

void Piece::SetState(PieceState s) {
    // A bonus asked to disappear without its destroy flag takes effect instead.
    const PieceState entered =
        s == PieceState::Disappear && kind >= kFirstBonusKind && !destroy ? PieceState::Activate : s;
    EnterState(entered);
    switch (s) {
        case PieceState::Move:
        case PieceState::Fall:
        case PieceState::Swap:
            stepStart = g_frameTime;
            break;
        case PieceState::Blocked:
            stepStart = g_frameTime;
            g_playfield.ResolveAt(cell.x, cell.y);
            // The rule may have removed this piece: its own state change then already rebuilt
            // the grid and started its action, which a "Move" here must not replace.
            if (state != PieceState::Blocked) return;
            break;
        default:
            break;
    }
    g_playfield.RebuildGrid();
    if (item) Effects::PlayAnimation(PlayfieldCells::KindName(kind), ActionOf(state), item->animState);
}

void Piece::Update(int32_t, FrameInfo*) {
    switch (state) {
        case PieceState::Stay:
        case PieceState::Select:
            UpdateRest();
            break;
        case PieceState::Move:
            UpdateMove();
            break;
        case PieceState::Blocked:
            UpdateBlocked();
            break;
        case PieceState::Appear:
            UpdateAppear();
            break;
        case PieceState::Fall:
            UpdateFall();
            break;
        case PieceState::Swap:
            UpdateSwap();
            break;
        case PieceState::Disappear:
            UpdateDisappear();
            break;
        case PieceState::Activate:
            UpdateActivate();
            break;
    }
}

void Piece::UpdateRest() {
    if (destroy) {
        SetState(PieceState::Disappear);
        return;
    }
    if (FallingGame() && FreeBelow(cell)) {
        StartFall();
    }
}

void Piece::UpdateMove() {
    if (cell == nextCell) {
        if (destroy) {
            SetState(PieceState::Disappear);
            return;
        }
        if (cell == target) {
            Settle();
            return;
        }
        if (StepToward(target.x, target.y))
            stepStart = g_frameTime;
        else
            SetState(PieceState::Blocked);
        return;
    }
    AdvanceStep();
}

void Piece::UpdateBlocked() {
    if (destroy) {
        SetState(PieceState::Disappear);
        return;
    }
    if (StepToward(target.x, target.y)) {
        EnterState(PieceState::Move);
        stepStart = g_frameTime;
        if (item)
            Effects::PlayAnimation(PlayfieldCells::KindName(kind), DataNames::Action::kMove, item->animState);
        return;
    }
    if (g_frameTime - stepStart > 2000) {
        PutItemOnCell();
        SetState(PieceState::Stay);
        g_playfield.ResolveAt(cell.x, cell.y);
        return;
    }
    Tremble();
}

void Piece::UpdateAppear() {
    if (!TakeEvent(DataNames::kAppearEndEvent)) return;
    if (destroy) {
        SetState(PieceState::Disappear);
    } else if (g_playfield.gameType == kGameFalling && FreeBelow(cell)) {
        StartFall();
        g_playfield.ResolveAt(cell.x, cell.y);
    } else {
        SetState(PieceState::Stay);
        if (g_playfield.gameType != kGameGroups) g_playfield.ResolveAt(cell.x, cell.y);
    }
}

void Piece::UpdateFall() {
    if (cell == nextCell) {
        if (destroy) {
            SetState(PieceState::Disappear);
        } else if (FreeBelow(cell)) {
            StartFall();
        } else {
            Settle();
        }
        return;
    }
    AdvanceStep();
}

void Piece::UpdateSwap() {
    if (cell == nextCell) {
        if (destroy)
            SetState(PieceState::Disappear);
        else
            Settle();
        return;
    }
    // The swap moves straight between the two cells at one cell per step time.
    AdvanceStep();
}

void Piece::UpdateDisappear() {
    effectSound = false;
    if (kind != kKindFireball) {
        if (g_playfield.gameType == kGameGroups)
            PutItemOnCell();
        else
            Tremble();
    }
    SetState(PieceState::Disappear);
    if (TakeEvent(DataNames::kDisappearEndEvent)) finished = true;
}

void Piece::Settle() {
    SetState(PieceState::Stay);
    PutItemOnCell();
    if (g_playfield.gameType != kGameGroups) g_playfield.ResolveAt(cell.x, cell.y);
}

void Piece::StartFall() {
    SetState(PieceState::Fall);
    nextCell = CellPos{cell.x, cell.y + 1};
}

void Piece::AdvanceStep() {
    if (g_frameTime - stepStart >= static_cast<uint32_t>(g_stepTime))
        cell = nextCell;
    else
        PutItemInStep();
}

void Piece::PutItem(int32_t x, int32_t y) {
    if (item) item->SetWorldPosition(Vector2(static_cast<float>(x), static_cast<float>(y)));
}

void Piece::PutItemOnCell() {
    PutItem(PlayfieldCells::PixelX(cell.x), PlayfieldCells::PixelY(cell.y));
}

void Piece::Tremble() {
    const int32_t dx = GameRandom::Next() % 4 - 4;
    const int32_t dy = GameRandom::Next() % 4 - 4;
    PutItem(PlayfieldCells::PixelX(cell.x) + dx, PlayfieldCells::PixelY(cell.y) + dy);
}

void Piece::PutItemInStep() {
    const float e = static_cast<float>(g_frameTime - stepStart);
    const float t = static_cast<float>(g_stepTime);
    const float x = static_cast<float>(cell.x) * g_cellWidth +
                    static_cast<float>(nextCell.x - cell.x) * e * g_cellWidth / t + kFieldLeft;
    const float y = static_cast<float>(cell.y) * g_cellHeight +
                    static_cast<float>(nextCell.y - cell.y) * e * g_cellHeight / t + kFieldTop;
    PutItem(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void Piece::EnterState(PieceState s) {
    if (s != state) stateSince = g_frameTime;
    state = s;
}

bool Piece::TakeEvent(const char* name) {
    if (!item || std::strncmp(item->animState.eventName, name, sizeof item->animState.eventName) != 0)
        return false;
    item->animState.eventName[0] = 0;
    return true;
}
