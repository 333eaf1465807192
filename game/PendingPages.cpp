#include "game/PendingPages.h"

#include "platform/Log.h"

namespace Pending {

namespace StartMenuPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace StartMenuPage
namespace GamePage {
void DrawDestinationMarks(Surface*) {}
}  // namespace GamePage
namespace MainMenuPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace MainMenuPage
namespace GameSelectPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace GameSelectPage
namespace HelpPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace HelpPage
namespace PostScorePage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace PostScorePage
namespace HighScorePage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace HighScorePage
namespace OptionsPage {
void Update(int32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace OptionsPage

namespace Menu {
void BuildPage(const char* pageName) {
    Log::Printf("(pending) Menu page %s\n", pageName);
}
void Layout() {
    Log::Printf("(pending) Menu::Layout\n");
}
void SetItemRect(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
}  // namespace Menu

HighScores g_highScores;
void HighScores::Init() {
    Log::Printf("(pending) HighScores::Init\n");
}
void HighScores::Save() {
    Log::Printf("(pending) HighScores::Save\n");
}

Surface* g_textCacheLast = nullptr;

}  // namespace Pending
