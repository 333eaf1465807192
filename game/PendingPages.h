#pragma once
// Stand-ins for the game's parts that the entry calls but that are not part of the program yet:
// the page callbacks of every page level, the menu pages, the high-score tables, the two fonts
// and the text drawing's cache. Each keeps the real one's name under the namespace Pending, does
// nothing and succeeds, so the real one replaces it by dropping the prefix. Only the fonts check
// that their file exists, so a run folder without them fails as the real program would.

#include <cstdint>
#include <string>

#include "engine/PendingSubsystems.h"

namespace Pending {

namespace StartMenuPage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace StartMenuPage
namespace GamePage {
void DrawDestinationMarks(Surface* target);
}
namespace MainMenuPage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace MainMenuPage
namespace GameSelectPage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace GameSelectPage
namespace HelpPage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace HelpPage
namespace PostScorePage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace PostScorePage
namespace HighScorePage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace HighScorePage
namespace OptionsPage {
void Update(uint32_t elapsedMs, FrameInfo* info);
void Draw(Surface* target);
}  // namespace OptionsPage

namespace Menu {
// Builds the named menu page with its items and properties.
void BuildPage(const char* pageName);
void Layout();
void SetItemRect(const char* pageName, int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom);
}  // namespace Menu

namespace HighScores {
void Init();
void Save();
}  // namespace HighScores

namespace FontRenderer {
// False when the font file cannot be read.
bool Load(const char* fontName, const std::string& path);
}  // namespace FontRenderer

namespace TextDrawing {
// Forgets the last cached text surface (it is gone with the renderer's surfaces).
void ForgetCachedSurface();
}  // namespace TextDrawing

}  // namespace Pending
