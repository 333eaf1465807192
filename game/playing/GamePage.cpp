#include "game/playing/GamePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/GameEpisode.h"
#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/playing/GameEndPage.h"
#include "game/playing/InGameMenuPage.h"
#include "game/playing/PlayfieldClearedPage.h"
#include "game/playing/PlayingScreen.h"
#include "game/playing/SubPages.h"
#include "platform/Input.h"
#include "platform/Vector2.h"

namespace {

// A field stuck at rest for more than 30 frames in a row ends the game once those frames have also
// taken 310 ms, so a faster loop never ends a game sooner than the pace the game is made for.
constexpr int32_t kStuckFramesToEnd = 30;
constexpr int32_t kStuckMillisecondsToEnd = 310;

// The fourth game's field, filled once, column by column.
void FillGroupsField(Level* level) {
    if (!level) return;
    for (int32_t x = 0; x < g_fieldWidth; ++x)
        for (int32_t y = 0; y < g_fieldHeight; ++y) {
            const int32_t colour = GameRandom::Next() % g_playfield.colourCount + 1;
            const Vector2 position(static_cast<float>(PlayfieldCells::PixelX(x)),
                                   static_cast<float>(PlayfieldCells::PixelY(y)));
            auto* item = static_cast<Item*>(level->CreateObject(
                DataNames::kItemLibrary, DataNames::kLargeFieldPieceNames[colour], &position));
            if (!item) continue;
            item->drawOrder = 0;
            const int32_t slot = x * g_fieldHeight + y;
            PlayfieldCells::DeletePieceInSlot(slot, level);
            g_pieceTable[slot] = new Piece(colour, x, y, item);
            g_pieceTable[slot]->SetState(PieceState::Stay);
        }
}

void UpdatePieces(int32_t elapsed, FrameInfo* frame, Level* level) {
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        Piece* piece = g_pieceTable[slot];
        if (!piece) continue;
        piece->Update(elapsed, frame);
        if (!piece->finished) continue;
        PlayfieldCells::DeletePieceInSlot(slot, level);
        // The item cache keeps an item's last image until it is rebuilt.
        if ((TheRenderer.useItemCache != 0)) TheRenderer.itemCacheDirty = 1;
    }
}

// A field with a piece on its way is not stuck yet, though no cell is free: a piece stepping
// between two cells frees the one it leaves, an arrival may complete a line, a disappearing piece
// frees its cell and a bonus taking effect removes pieces. Each of these can take longer than the
// stuck frames, a step at the lower levels four hundred milliseconds.
//
// Appearing, disappearing and taking effect end on an event of the piece's animation, which a
// missing or damaged animation never posts; such a piece would hold the field changing for ever.
// The longest of them that ends by itself is a Fireball's flight of ten seconds (a broom crosses
// the ten cells of a row in four at most), so a piece that has stayed in one of these states for
// twelve seconds counts as at rest. The piece itself stays in its state.
constexpr uint32_t kLongestChangeMs = 12000;

bool FieldChanging() {
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Piece* piece = g_pieceTable[slot];
        if (!piece) continue;
        switch (piece->state) {
            case PieceState::Move:
            case PieceState::Fall:
            case PieceState::Swap:
                return true;
            case PieceState::Appear:
            case PieceState::Disappear:
            case PieceState::Activate:
                if (g_frameTime - piece->stateSince < kLongestChangeMs) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// True when the game ended in this frame by the field-cleared page (the frame ends); `gameOver`
// tells whether the game-over page was stored.
bool TestEndOfGame(int32_t elapsedMilliseconds, bool* gameOver) {
    *gameOver = false;
    if (g_playfield.IsStuck() && !FieldChanging()) {
        ++g_stuckFrames;
        const int64_t stuck = int64_t{g_stuckMilliseconds} + std::max(elapsedMilliseconds, 0);
        g_stuckMilliseconds = static_cast<int32_t>(std::min<int64_t>(stuck, INT32_MAX));
    } else {
        g_stuckFrames = 0;
        g_stuckMilliseconds = 0;
    }
    if (g_stuckFrames <= kStuckFramesToEnd || g_stuckMilliseconds < kStuckMillisecondsToEnd) return false;
    if (g_playfield.gameType == kGameGroups && g_playfield.score != 0) {
        g_playfield.PickSpawnCell();
        if (g_cellsWithoutColour == g_fieldWidth * g_fieldHeight) {
            g_clearedPageState = -1;
            GameEpisode::StorePairOnCurrentLevel(&PlayfieldClearedPage::Update, &PlayfieldClearedPage::Draw);
            return true;
        }
    }
    g_gameEndState = -1;
    GameEpisode::StorePairOnCurrentLevel(&GameEndPage::Update, &GameEndPage::Draw);
    *gameOver = true;
    return false;
}

void SoundAlertAndJump() {
    if (g_cellsWithoutColour < 10) {
        if (!g_alertSounding) {
            g_alertSounding = true;
            Effects::PlaySound(DataNames::Sound::kAlert, &g_alertSounding);
        }
    } else {
        g_alertSounding = false;
    }
    if (g_playfield.score != 0 && g_cellsWithoutColour == g_fieldWidth * g_fieldHeight)
        g_playfield.AddScore(-1);
}

void SelectPiece(Piece* piece) {
    if (g_selectedPiece) g_selectedPiece->SetState(PieceState::Stay);
    piece->SetState(PieceState::Select);
    g_selectedPiece = piece;
}

void ClickColourPiece(Piece* piece, int32_t cx, int32_t cy) {
    switch (g_playfield.gameType) {
        case kGameLines:
        case kGameSquares:
            if (piece->state == PieceState::Stay || piece->state == PieceState::Blocked) SelectPiece(piece);
            break;
        case kGameGroups:
            if (piece->state == PieceState::Stay) g_playfield.ResolveAt(cx, cy);
            break;
        case kGameFalling: {
            if (!g_selectedPiece) {
                if (piece->state == PieceState::Stay) {
                    piece->SetState(PieceState::Select);
                    g_selectedPiece = piece;
                }
                break;
            }
            if (piece == g_selectedPiece || piece->state != PieceState::Stay) break;
            Piece* selected = g_selectedPiece;
            const double dx = piece->cell.x - selected->cell.x;
            const double dy = piece->cell.y - selected->cell.y;
            if (std::sqrt(dx * dx + dy * dy) < 1.1) {
                selected->SetState(PieceState::Swap);
                piece->SetState(PieceState::Swap);
                selected->nextCell = piece->cell;
                piece->nextCell = selected->cell;
            } else {
                SelectPiece(piece);
            }
            break;
        }
        default:
            break;
    }
}

void HandleClick(int32_t event, int32_t mouseX, int32_t mouseY) {
    if (event != Input::kMousePress && event != Input::kMouseRelease) return;
    const int32_t cx =
        static_cast<int32_t>(std::floor((static_cast<float>(mouseX) - kFieldLeft) / g_cellWidth));
    const int32_t cy =
        static_cast<int32_t>(std::floor((static_cast<float>(mouseY) - kFieldTop) / g_cellHeight));
    g_clickCell = CellPos{cx, cy};
    if (!PlayfieldCells::Inside(cx, cy)) return;
    Piece* piece = g_playfield.FindPiece(cx, cy);
    if (!piece) {
        if (g_playfield.gameType == kGameFalling) return;
        if (g_selectedPiece && g_selectedPiece->StepToward(cx, cy)) {
            g_selectedPiece->target = CellPos{cx, cy};
            g_selectedPiece->SetState(PieceState::Move);
        }
        return;
    }
    if (piece->kind >= kFirstBonusKind) {
        piece->activationTime = g_frameTime;
        piece->SetState(PieceState::Activate);
        return;
    }
    ClickColourPiece(piece, cx, cy);
}

}  // namespace

namespace GamePage {

void Update(int32_t elapsedMilliseconds, FrameInfo* frame) {
    Level* level = frame ? frame->level : nullptr;
    g_frameTime = Engine::GetTime();

    if (g_playfield.newFieldPending) {
        g_playfield.ClearPieces();
        if (g_playfield.gameType == kGameGroups) FillGroupsField(level);
        g_playfield.newFieldPending = false;
        TheRenderer.itemCacheDirty = 1;
    }

    if (g_playfield.gameType == kGameGroups)
        g_playfield.CloseEmptyColumns();
    else
        g_playfield.SpawnTick(elapsedMilliseconds, frame);

    g_playfield.RebuildGrid();
    UpdatePieces(elapsedMilliseconds, frame, level);

    bool gameOver = false;
    if (TestEndOfGame(elapsedMilliseconds, &gameOver)) return;

    if (g_playfield.gameType != kGameGroups) SoundAlertAndJump();

    int event = 0;
    Input::PopMouseEvent(&event);
    int mouseX = 0;
    int mouseY = 0;
    Input::GetMousePosition(&mouseX, &mouseY);
    // The game-over page stored in this frame keeps the level: the menu button does not replace it.
    if (Menu::Poll(kGameButtonPage, event) == 1 && !gameOver)
        GameEpisode::StorePairOnCurrentLevel(&InGameMenuPage::Update, &InGameMenuPage::Draw);

    if (g_selectedPiece && g_selectedPiece->state != PieceState::Select) g_selectedPiece = nullptr;

    HandleClick(event, mouseX, mouseY);
}

void BuildGameButtonPage() {
    constexpr uint8_t kScanEscape = 1;
    Menu::AddImageItem(kGameButtonPage, 620, 405, DataNames::Sprite::kButmenu, 1, kScanEscape);
}

void StorePlayingPairs() {
    g_startMenuState = -1;
    GameEpisode::StorePair(DataNames::kPlayLevel, &Update, &Draw);
    GameEpisode::StorePair(DataNames::kPlayLevelGame4, &Update, &Draw);
}

}  // namespace GamePage
