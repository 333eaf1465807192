#pragma once
// Stand-ins for the game's parts that the entry calls but that are not part of the program yet:
// the page callbacks of every page level, the menu pages, the high-score store and the text
// drawing's memory of its last cached text surface. Each keeps the real one's name under the
// namespace Pending and does nothing, so the real one replaces it by dropping the prefix. The
// menu and high-score steps leave a line in the log, so a run shows where they stand in the
// order.

#include <cstdint>

#include "engine/Level.h"

namespace Pending {

namespace StartMenuPage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace StartMenuPage
namespace GamePage {
void DrawDestinationMarks(Surface* target);
}
namespace MainMenuPage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace MainMenuPage
namespace GameSelectPage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace GameSelectPage
namespace HelpPage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace HelpPage
namespace PostScorePage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace PostScorePage
namespace HighScorePage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace HighScorePage
namespace OptionsPage {
void Update(int32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace OptionsPage

namespace Menu {
// Builds the named menu page with its items and properties.
void BuildPage(const char* pageName);
void Layout();
void SetItemRect(const char* pageName, int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom);
}  // namespace Menu

// The four high-score tables, read from the scores key at start-up and written at exit.
class HighScores {
  public:
    void Init();
    void Save();
};
extern HighScores g_highScores;

// The text surface that the text drawing made last while replacing its predecessor; whoever
// releases every surface of the renderer sets it to null.
extern Surface* g_textCacheLast;

}  // namespace Pending
