#include "game/MenuLinks.h"

namespace MenuLinks {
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

}  // namespace MenuLinks
