// The game's side of the menu pages' links: new games, the playing pair of the two playing levels
// and the demonstrations of the game-choice page.
#include "game/DataNames.h"
#include "game/demo/DemoAnimation.h"
#include "game/links/GameLinks.h"
#include "game/playing/GamePage.h"
#include "game/playing/GameSubPages.h"
#include "game/field/Playfield.h"
#include "game/links/SubPageLinks.h"
#include "game/playing/SubPages.h"

namespace GameLinks {

void NewGame(int gameType) { g_playfield.NewGame(gameType); }

int CurrentGameType() { return g_playfield.gameType; }

void StorePlayingPairs() {
    g_startMenuState = -1;
    SubPageLinks::StorePair(DataNames::kPlayLevel, &GamePage::Update, &GamePage::Draw);
    SubPageLinks::StorePair(DataNames::kPlayLevelGame4, &GamePage::Update, &GamePage::Draw);
}

void UpdateDemo(int index) {
    if (index >= 0 && index < DemoScripts::kCount) g_demoAnimations[index].Update();
}

void DrawDemo(int index, Surface* target, int x, int y) {
    if (index >= 0 && index < DemoScripts::kCount) g_demoAnimations[index].Draw(target, x, y);
}

}  // namespace GameLinks
