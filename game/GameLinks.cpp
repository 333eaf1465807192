#include "game/GameLinks.h"

namespace GameLinks {
namespace {
int s_gameType = 0;
}

void NewGame(int gameType) {
    s_gameType = gameType;
}

int CurrentGameType() {
    return s_gameType;
}

void StorePlayingPairs() {}

void UpdateDemo(int) {}

void DrawDemo(int, Surface*, int, int) {}

}  // namespace GameLinks
