#include "game/pages/GameSelectPage.h"

#include "engine/render/Renderer.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/demo/DemoAnimation.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/MenuRunner.h"
#include "game/pages/GameChoiceLayout.h"
#include "game/pages/HelpPage.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/GamePage.h"
#include "platform/FontRenderer.h"
#include "platform/TextTable.h"

// The layout the page's background was painted for is the demonstrations' own.
static_assert(GameChoiceLayout::kCellPixels == DemoAnimation::kCellPixels &&
              GameChoiceLayout::kPieceSide == DemoAnimation::kPieceSide &&
              GameChoiceLayout::kDemonstrationCount == DemoScripts::kCount);

namespace GameSelectPage {

void BuildMenu() {
    Menu::AddTextItem("game", 130, 390, TextTable::Lookup(DataNames::TextKey::kMenuGame1), 1, 0, false);
    Menu::AddTextItem("game", 290, 190, TextTable::Lookup(DataNames::TextKey::kMenuGame2), 2, 0, false);
    Menu::AddTextItem("game", 520, 190, TextTable::Lookup(DataNames::TextKey::kMenuGame3), 3, 0, false);
    Menu::AddTextItem("game", 670, 390, TextTable::Lookup(DataNames::TextKey::kMenuGame4), 4, 0, false);
    Menu::SetPageFont("game", &TextFont);
    Menu::SetPageProperty("game", "normal", "fontSize", 26);
    Menu::SetPageProperty("game", "select", "fontSize", 26);
    Menu::AddTextItem("game", 400, 520, TextTable::Lookup(DataNames::TextKey::kMenuBack), 5,
                      ScanCode::kEscape, false);
    Menu::SetPageProperty("game", "normal", "color", static_cast<int>(0xFF00FF00u));
    Menu::SetPageProperty("game", "select", "color", static_cast<int>(0xFFFFFF00u));
}

void SetItemRects() {
    for (const GameChoiceLayout::Demonstration& demo : GameChoiceLayout::kDemonstrations)
        Menu::SetItemRect("game", demo.item, demo.area.left, demo.area.top, demo.area.right,
                          demo.area.bottom);
}

int GameTypeForItem(int id) {
    static constexpr int kTypes[] = {0, 2, 3, 1};
    return id >= 1 && id <= 4 ? kTypes[id - 1] : -1;
}

void Update(int32_t, FrameInfo*) {
    GamePage::StorePlayingPairs();
    TheRenderer.itemCacheDirty = 1;
    for (int i = 0; i < DemoScripts::kCount; ++i) g_demoAnimations[i].Update();
    const int id = Menu::Poll("game", -1);
    if (const int type = GameTypeForItem(id); type >= 0) {
        Menu::Poll("", -1);
        g_playfield.NewGame(type);
        g_helpList = HelpPage::ListForGameType(type);
        g_helpMenuPage = HelpPage::kHelpStartMenu;
        GameEpisode::ChangeLevel(DataNames::kHelpLevel);
    } else if (id == 5) {
        Menu::Poll("", -1);
        GameEpisode::ChangeLevel(DataNames::kMainMenuLevel);
    }
}

void Draw(Surface* target) {
    MenuPages::DrawTitle(target, DataNames::TextKey::kTitleMain);
    MenuPages::DrawFooter(target);
    Menu::Draw(target);
    for (int i = 0; i < DemoScripts::kCount; ++i) {
        const GameChoiceLayout::Demonstration& demo = GameChoiceLayout::kDemonstrations[i];
        g_demoAnimations[i].Draw(target, demo.x, demo.y);
    }
    MenuRunner::Draw(target, 0);
}

}  // namespace GameSelectPage
