#include "game/pages/MainMenuPage.h"

#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/app/EntryFlags.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/MenuRunner.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/HelpPage.h"
#include "game/pages/PageNavigation.h"
#include "platform/TextTable.h"

namespace MainMenuPage {

void BuildMenu() {
    Menu::AddTextItem("main", 0, 10, TextTable::Lookup(DataNames::TextKey::kMenuPlayGame), 1, 0, false);
    Menu::AddTextItem("main", 0, 10, TextTable::Lookup(DataNames::TextKey::kMenuHelp), 2, 0, false);
    Menu::AddTextItem("main", 0, 10, TextTable::Lookup(DataNames::TextKey::kMenuOptions), 3, 0, false);
    Menu::AddTextItem("main", 0, 10, TextTable::Lookup(DataNames::TextKey::kMenuHiScores), 4, 0, false);
    Menu::AddTextItem("main", 0, 10, TextTable::Lookup(DataNames::TextKey::kMenuExit), 5, 0, false);
}

void Update(int32_t, FrameInfo*) {
    switch (Menu::Poll("main", -1)) {
        case 1:
            Menu::Poll("", -1);
            GameEpisode::ChangeLevel(DataNames::kGameSelectLevel);
            break;
        case 2:
            Menu::Poll("", -1);
            g_helpList = HelpPage::kMainList;
            g_helpMenuPage = HelpPage::kHelpMenu;
            g_helpReturnLevel = GameEpisode::CurrentLevelName();
            GameEpisode::ChangeLevel(DataNames::kHelpLevel);
            break;
        case 3:
            Menu::Poll("", -1);
            g_optionsReturnLevel = GameEpisode::CurrentLevelName();
            GameEpisode::ChangeLevel(DataNames::kOptionsLevel);
            break;
        case 4:
            Menu::Poll("", -1);
            g_hiScoresReturnLevel = GameEpisode::CurrentLevelName();
            GameEpisode::ChangeLevel(DataNames::kHighScoreLevels[0]);
            break;
        case 5:
            g_quit = true;
            break;
        default:
            break;
    }
}

void Draw(Surface* target) {
    MenuPages::DrawTitle(target, DataNames::TextKey::kTitleMain);
    MenuPages::DrawFooter(target);
    DrawTextCached(target, &TextFont, 12, kAlignLeft, 10, 576, 0xFFFFFFFF,
                   PageTexts::Get(DataNames::TextKey::kVersion));
    Menu::Draw(target);
    MenuRunner::Draw(target, 0);
}

}  // namespace MainMenuPage
