#include "game/playing/StartMenuPage.h"

#include "engine/anim/Animation.h"
#include "game/DataNames.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/SubPages.h"
#include "platform/SoundServer.h"

namespace StartMenuPage {

namespace {

void Leave(const char* levelName, std::string* returnLevel) {
    Animations::Paused = false;
    SubPages::LeaveFor(levelName, returnLevel);
}

void Act(int id, uint32_t now) {
    switch (id) {
        case 1:
            SubPages::StartSlideOut(now, &g_startMenuTime, &g_startMenuState);
            g_startMenuPage = "startGame";
            break;
        case 2:
            Leave(DataNames::kHelpLevel, &g_helpReturnLevel);
            break;
        case 3:
            Leave(DataNames::kOptionsLevel, &g_optionsReturnLevel);
            break;
        case 4:
            Leave(DataNames::kHighScoreLevels[0], &g_hiScoresReturnLevel);
            break;
        case 5:
            g_startMenuState = -1;
            SubPages::QuitToMainMenu();
            g_startMenuPage = "startGame";
            break;
        default:
            break;
    }
}

void Shown(uint32_t now) {
    Act(Menu::Poll(g_startMenuPage.c_str(), -1), now);
}

// The sounds paused on entry play on with the game.
void HandedBack(uint32_t) {
    SoundServer::ResumeAllSounds();
}

}  // namespace

void Update(int32_t, FrameInfo*) {
    static constexpr SubPages::Cycle kCycle{
        .state = &g_startMenuState,
        .time = &g_startMenuTime,
        .entered = &SubPages::NotePauseStart,
        .shown = &Shown,
        .handedBack = &HandedBack,
    };
    SubPages::RunCycle(kCycle);
}

void Draw(Surface* target) {
    SubPages::DrawPanel(target, g_startMenuState, g_startMenuTime, g_startMenuState == 1);
    Menu::Draw(target);
}

}  // namespace StartMenuPage
