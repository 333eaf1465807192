#include "game/playing/InGameMenuPage.h"

#include "engine/render/Renderer.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/pages/HelpPage.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/GameEndPage.h"
#include "game/playing/SubPages.h"
#include "game/scores/HighScores.h"
#include "platform/SoundServer.h"

namespace InGameMenuPage {

namespace {

bool ScoreQualifies() {
    const HighScoreTable* table = SubPages::CurrentScoreTable();
    return table && table->Qualifies(g_playfield.score);
}

// Moves the game's clock past the pause that began at g_pauseStart. A game restarted under the
// menu has not begun: its first arrival stays due at once, as in any new game, and its first
// frame deletes the old pieces.
void ShiftPastPause(uint32_t now) {
    const uint32_t pause = now - g_pauseStart;
    const int32_t slots = PlayfieldCells::SlotsInUse();
    for (int32_t i = 0; i < slots && i < kPieceTableSize; ++i)
        if (Piece* piece = g_pieceTable[i]) {
            piece->stepStart += pause;
            piece->activationTime += pause;
            piece->stateSince += pause;
        }
    if (!g_playfield.newFieldPending) g_nextArrivalTime += pause;
}

void Act(int id, uint32_t now) {
    switch (id) {
        case 2:
            TheRenderer.itemCacheDirty = 1;
            g_playfield.NewGame(g_playfield.gameType);
            [[fallthrough]];
        case 1:
            SubPages::StartSlideOut(now, &g_inGameMenuTime, &g_inGameMenuState);
            break;
        case 3:
            g_helpMenuPage = HelpPage::kHelpMenu;
            g_helpList = HelpPage::ListForGameType(g_playfield.gameType);
            SubPages::LeaveFor(DataNames::kHelpLevel, &g_helpReturnLevel);
            break;
        case 4:
            SubPages::LeaveFor(DataNames::kOptionsLevel, &g_optionsReturnLevel);
            break;
        case 5:
            if (ScoreQualifies()) {
                // The game-over page starts at its name entry; this page's state stays 1, which
                // tells that page where it came from.
                g_gameEndState = 3;
                GameEpisode::StorePairOnCurrentLevel(&GameEndPage::Update, &GameEndPage::Draw);
            } else {
                g_inGameMenuState = -1;
                SubPages::QuitToMainMenu();
            }
            break;
        default:
            break;
    }
}

void Shown(uint32_t now) {
    Act(Menu::Poll("inGame", -1), now);
}

void HandedBack(uint32_t now) {
    ShiftPastPause(now);
    SoundServer::ResumeAllSounds();
}

}  // namespace

void Update(int32_t, FrameInfo*) {
    static constexpr SubPages::Cycle kCycle{
        .state = &g_inGameMenuState,
        .time = &g_inGameMenuTime,
        .entered = &SubPages::NotePauseStart,
        .shown = &Shown,
        .handedBack = &HandedBack,
    };
    SubPages::RunCycle(kCycle);
}

void Draw(Surface* target) {
    SubPages::DrawPanel(target, g_inGameMenuState, g_inGameMenuTime, g_inGameMenuState == 1);
    Menu::Draw(target);
}

}  // namespace InGameMenuPage
