#include "game/menus/MenuPages.h"

#include <string_view>

#include "game/DataNames.h"
#include "game/menus/Menu.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/GameSelectPage.h"
#include "game/pages/HelpPage.h"
#include "game/pages/HighScorePage.h"
#include "game/pages/MainMenuPage.h"
#include "game/pages/OptionsPage.h"
#include "game/pages/PostScorePage.h"
#include "platform/FontRenderer.h"

namespace MenuPages {

bool Build(const char* page) {
    if (!page) return false;
    const std::string_view name(page);
    if (name == "main")
        MainMenuPage::BuildMenu();
    else if (name == "game")
        GameSelectPage::BuildMenu();
    else if (name == "help" || name == "helpStart" || name == "try")
        HelpPage::BuildMenu(name);
    else if (name == "option")
        OptionsPage::BuildMenu();
    else if (name == "hiScores")
        HighScorePage::BuildMenu();
    else if (name == "postScores")
        PostScorePage::BuildMenu();
    else
        return false;
    return true;
}

void LayoutAll() {
    Menu::Layout();
    GameSelectPage::SetItemRects();
}

void DrawTitle(Surface* target, const char16_t* key) {
    DrawTextCached(target, &TextFont, 36, kAlignCentre, 400, 90, 0xFF0030A0, PageTexts::Get(key));
}

void DrawFooter(Surface* target) {
    DrawTextCached(target, &TextFont, 12, kAlignCentre, 400, 576, 0xFFFFFFFF,
                   PageTexts::Get(DataNames::TextKey::kMenuTitle));
}

}  // namespace MenuPages
