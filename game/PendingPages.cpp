#include "game/PendingPages.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace Pending {

namespace StartMenuPage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace StartMenuPage
namespace GamePage {
void DrawDestinationMarks(Surface*) {}
}  // namespace GamePage
namespace MainMenuPage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace MainMenuPage
namespace GameSelectPage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace GameSelectPage
namespace HelpPage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace HelpPage
namespace PostScorePage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace PostScorePage
namespace HighScorePage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace HighScorePage
namespace OptionsPage {
void Update(uint32_t, FrameInfo*) {}
void Draw(Surface*) {}
}  // namespace OptionsPage

namespace Menu {
void BuildPage(const char* pageName) { Log::Printf("(pending) Menu page %s\n", pageName); }
void Layout() { Log::Printf("(pending) Menu::Layout\n"); }
void SetItemRect(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
}  // namespace Menu

namespace HighScores {
void Init() { Log::Printf("(pending) HighScores::Init\n"); }
void Save() { Log::Printf("(pending) HighScores::Save\n"); }
}  // namespace HighScores

namespace FontRenderer {
bool Load(const char* fontName, const std::string& path) {
    Log::Printf("(pending) FontRenderer::Load %s\n", fontName);
    FileData file;
    return file.Load(path);
}
}  // namespace FontRenderer

namespace TextDrawing {
void ForgetCachedSurface() {}
}  // namespace TextDrawing

}  // namespace Pending
