// Stand-ins for the sub-pages and the playing screen's drawing: each does nothing, so a level
// handed to one of them simply stands still.
#include "game/GameSubPages.h"

int32_t g_gameEndState = -1;
int32_t g_clearedPageState = -1;

namespace InGameMenuPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace InGameMenuPage

namespace GameEndPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace GameEndPage

namespace PlayfieldClearedPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace PlayfieldClearedPage

namespace GamePage {
void Draw(Surface*) {}
void DrawDestinationMarks(Surface*) {}
}  // namespace GamePage
