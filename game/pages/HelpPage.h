#pragma once
// The help, level "Level_00_02": pages through a list of illustrated help pages, the whole list
// from the main menu or one game's pages from the game choice and the game's menus. A page's text
// is set once into the box (150, 190)-(650, 550) and kept as the named surface "helpPage%d", so
// later frames only copy it; the bonus pages add animated icons beside their paragraphs, drawn
// every frame. On the last page of the whole list the "try" page's link item joins the menu; it
// opens the web address held by "Data\talvorin-web.url".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Graphics.h"

struct FrameInfo;

// The help list shown (page numbers ended by -1), its menu page and the index of the page shown.
extern const int* g_helpList;
extern std::string g_helpMenuPage;
extern int g_helpPos;

namespace HelpPage {

inline constexpr const char* kHelpMenu = "help";
inline constexpr const char* kHelpStartMenu = "helpStart";
inline constexpr const char* kLinkMenu = "try";
inline constexpr int kLinkItemId = 10;

extern const int kMainList[];
// The pages of one GameType; the main list for a type outside 0 to 3.
const int* ListForGameType(int gameType);

// One of the menu pages "help", "helpStart" and "try".
void BuildMenu(std::string_view page);
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

// Opens the link file's address; false, with a log line, when there is none to open.
bool OpenLink();

}  // namespace HelpPage
