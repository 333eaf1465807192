// What an activated bonus does. A click (or a Disappear request without a destroy flag) puts the
// bonus into Activate; its first Activate update sets its destroy flag and runs its one-time
// effect. Destroying another piece means setting its destroy flag: it disappears at its next rest
// point, scores nothing, and a bonus destroyed so never takes effect. The Metla and the Fireball
// clear their own flag every frame, so their effect runs in every frame they live.

#include <cmath>
#include <cstdint>

#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/GameEpisode.h"
#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "platform/Vector2.h"

namespace {

bool IsBroom(const Piece& piece) {
    return piece.kind == kKindMetla && piece.broomDirection != 0;
}

void DestroyColourPieces(int32_t colour) {
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot)
        if (Piece* piece = g_pieceTable[slot]; piece && piece->kind == colour) piece->destroy = true;
}

CellPos StepOf(int32_t direction) {
    switch (direction) {
        case 1:
            return CellPos{1, 0};
        case 2:
            return CellPos{-1, 0};
        case 3:
            return CellPos{0, 1};
        case 4:
            return CellPos{0, -1};
        default:
            return CellPos{0, 0};
    }
}

}  // namespace

void Piece::UpdateActivate() {
    if (!destroy) {
        destroy = true;
        RunEffect();
    }
    if (TakeEvent(DataNames::kActivateEndEvent)) {
        if (kind == kKindBomb)
            finished = true;
        else
            SetState(PieceState::Disappear);
    }
}

void Piece::RunEffect() {
    switch (kind) {
        case kKindClock:
            g_nextArrivalTime += 10000;
            if (!g_clockSounding) Effects::PlaySound(DataNames::Sound::kClock2, &g_clockSounding);
            g_clockSounding = true;
            break;
        case kKindBomb:
            for (int32_t i = 0; i < g_fieldWidth; ++i)
                for (int32_t j = 0; j < g_fieldHeight; ++j) {
                    const double di = i - cell.x;
                    const double dj = j - cell.y;
                    if (std::sqrt(di * di + dj * dj) > 2.8) continue;
                    if (Piece* piece = g_playfield.FindPiece(i, j)) piece->destroy = true;
                }
            Effects::PlaySound(DataNames::Sound::kBomb1);
            break;
        case kKindRainbow: {
            int32_t counts[7] = {};
            const int32_t slots = PlayfieldCells::SlotsInUse();
            for (int32_t slot = 0; slot < slots; ++slot)
                if (const Piece* piece = g_pieceTable[slot]; piece && PlayfieldCells::IsColour(piece->kind))
                    ++counts[piece->kind];
            int32_t chosen = 1;
            for (int32_t colour = 2; colour <= 6; ++colour)
                if (counts[colour] > counts[chosen]) chosen = colour;
            if (counts[chosen] > 0) DestroyColourPieces(chosen);
            Effects::PlaySound(DataNames::Sound::kColorDelete);
            break;
        }
        case kKindSwitch: {
            int32_t left = 10;
            const int32_t slots = PlayfieldCells::SlotsInUse();
            for (int32_t slot = 0; slot < slots && left > 0; ++slot) {
                Piece* piece = g_pieceTable[slot];
                if (!piece || !PlayfieldCells::IsColour(piece->kind) || piece->destroy) continue;
                piece->destroy = true;
                --left;
            }
            Effects::PlaySound(DataNames::Sound::kSwitch);
            break;
        }
        case kKindMetla:
            UpdateMetla();
            break;
        case kKindFireball:
            UpdateFireball();
            break;
        case kKindCoin:
            g_playfield.AddScore(10);
            Effects::PlaySound(DataNames::Sound::kMoney1);
            break;
        default:
            break;
    }
}

void Piece::UpdateMetla() {
    if (!effectSound) {
        Effects::PlaySound(DataNames::Sound::kPilesos);
        effectSound = true;
    }
    destroy = false;

    if (broomDirection == 0) {
        broomDirection = 1;
        broomGroup = GameRandom::Next();
        if (item) item->drawOrder = 1;
        Level* level = GameEpisode::CurrentLevel();
        if (!level) return;
        const Vector2 position(static_cast<float>(PlayfieldCells::PixelX(cell.x)),
                               static_cast<float>(PlayfieldCells::PixelY(cell.y)));
        for (int32_t direction = 2; direction <= 4; ++direction) {
            auto* broomItem = static_cast<Item*>(
                level->CreateObject(DataNames::kItemLibrary, DataNames::kPieceNames[kKindMetla], &position));
            if (!broomItem) continue;
            broomItem->drawOrder = 1;
            Piece* broom = g_playfield.AddPiece(kKindMetla, cell.x, cell.y, broomItem);
            if (!broom) {
                // No free slot: this broom is not made.
                level->DeleteObject(broomItem->GetName(false));
                continue;
            }
            broom->broomDirection = direction;
            broom->SetState(PieceState::Activate);
            broom->broomGroup = broomGroup;
        }
        return;
    }

    // The sweep: everything this broom touches goes, brooms of another Metla at once.
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        Piece* other = g_pieceTable[slot];
        if (!other || other->broomGroup == broomGroup) continue;
        const bool touches = other->cell == cell || other->cell == nextCell || other->nextCell == cell ||
                             other->nextCell == nextCell;
        if (!touches) continue;
        other->destroy = true;
        if (IsBroom(*other)) other->SetState(PieceState::Disappear);
    }

    // The step.
    if (cell == nextCell) {
        const CellPos step = StepOf(broomDirection);
        nextCell = CellPos{cell.x + step.x, cell.y + step.y};
        if (!PlayfieldCells::Inside(nextCell.x, nextCell.y)) {
            destroy = true;
            SetState(PieceState::Disappear);
        }
        stepStart = g_frameTime;
        return;
    }
    if (g_frameTime - stepStart >= static_cast<uint32_t>(g_stepTime))
        cell = nextCell;
    else
        PutItemInStep();
}

void Piece::UpdateFireball() {
    if (!effectSound) {
        Effects::PlaySound(DataNames::Sound::kTornado, &effectSound);
        effectSound = true;
    }
    destroy = false;

    if (target == cell) {
        const int32_t row = GameRandom::Next() % g_fieldHeight;
        const int32_t column = GameRandom::Next() % g_fieldWidth;
        target = CellPos{column, row};
        stepStart = g_frameTime;
        return;
    }

    const float w = g_cellWidth;
    const float h = g_cellHeight;
    const float cx = static_cast<float>(PlayfieldCells::PixelX(cell.x));
    const float cy = static_cast<float>(PlayfieldCells::PixelY(cell.y));
    const float tx = static_cast<float>(PlayfieldCells::PixelX(target.x));
    const float ty = static_cast<float>(PlayfieldCells::PixelY(target.y));
    const float dist = std::sqrt((tx - cx) * (tx - cx) + (ty - cy) * (ty - cy));
    const float e = static_cast<float>(g_frameTime - stepStart);
    const float t = static_cast<float>(g_stepTime);
    int32_t x = static_cast<int32_t>(cx);
    int32_t y = static_cast<int32_t>(cy);
    if (dist > 0) {
        x = static_cast<int32_t>(cx + (tx - cx) * (w * e / t) / dist);
        y = static_cast<int32_t>(cy + (ty - cy) * (h * e / t) / dist);
    }
    const float fx = static_cast<float>(x) - cx;
    const float fy = static_cast<float>(y) - cy;
    if (std::sqrt(fx * fx + fy * fy) >= dist)
        cell = target;
    else if (item)
        item->SetWorldPosition(Vector2(static_cast<float>(x), static_cast<float>(y)));

    if (g_frameTime - activationTime > 10000) {
        destroy = true;
        SetState(PieceState::Disappear);
        effectSound = false;
    }

    // Hits: the four corners of the hit box, each turned into a cell.
    const float corners[4][2] = {{static_cast<float>(x) + 5, static_cast<float>(y) + 5},
                                 {static_cast<float>(x) + w - 10, static_cast<float>(y) + 5},
                                 {static_cast<float>(x) + w - 10, static_cast<float>(y) + h - 10},
                                 {static_cast<float>(x) + 5, static_cast<float>(y) + h - 10}};
    CellPos hitCells[4];
    for (int32_t k = 0; k < 4; ++k)
        hitCells[k] = CellPos{static_cast<int32_t>((corners[k][0] - kFieldLeft) / w),
                              static_cast<int32_t>((corners[k][1] - kFieldTop) / h)};
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        Piece* other = g_pieceTable[slot];
        if (!other || other == this) continue;
        bool hit = false;
        for (const CellPos& c : hitCells)
            if (other->cell == c || other->nextCell == c) hit = true;
        if (!hit) continue;
        other->destroy = true;
        if (other->kind == kKindFireball) other->SetState(PieceState::Disappear);
    }
}
