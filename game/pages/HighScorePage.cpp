#include "game/pages/HighScorePage.h"

#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/MenuRunner.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/PageNavigation.h"
#include "game/scores/HighScores.h"
#include "platform/TextTable.h"

namespace HighScorePage {
namespace {
constexpr const char* kPage = "hiScores";

int ShownTab() {
    return g_hiScoresTab >= 0 && g_hiScoresTab < 4 ? g_hiScoresTab : 0;
}
}  // namespace

void BuildMenu() {
    static const char16_t* const kTabKeys[] = {DataNames::TextKey::kMenuGame1, DataNames::TextKey::kMenuGame2,
                                               DataNames::TextKey::kMenuGame3,
                                               DataNames::TextKey::kMenuGame4};
    for (int tab = 0; tab < 4; ++tab)
        Menu::AddTextItem(kPage, kTabCentreX[tab], kTabTop, TextTable::Lookup(kTabKeys[tab]), tab + 1, 0,
                          false);
    Menu::SetPageProperty(kPage, "normal", "fontSize", 20);
    Menu::SetPageProperty(kPage, "select", "fontSize", 21);
    Menu::SetPageFont(kPage, &TextFont);
    Menu::AddTextItem(kPage, 400, 520, TextTable::Lookup(DataNames::TextKey::kMenuBack), 5, ScanCode::kEscape,
                      false);
}

HighScoreTable& TableForTab(int tab) {
    static constexpr int kTables[] = {0, 2, 3, 1};
    return g_highScores.tables[kTables[tab >= 0 && tab < 4 ? tab : 0]];
}

void Update(int32_t, FrameInfo*) {
    const int id = Menu::Poll(kPage, -1);
    if (id < 1 || id > 5) return;
    TableForTab(ShownTab()).ClearNewFlags();
    Menu::Poll("", -1);
    if (id == 5) {
        g_hiScoresTab = 0;
        GameEpisode::ChangeLevel(g_hiScoresReturnLevel.c_str());
    } else {
        g_hiScoresTab = id - 1;
        GameEpisode::ChangeLevel(DataNames::kHighScoreLevels[id - 1]);
    }
}

void Draw(Surface* target) {
    MenuRunner::Draw(target, -1);
    MenuPages::DrawTitle(target, DataNames::TextKey::kTitleHighScores);
    MenuPages::DrawFooter(target);
    const HighScoreTable& table = TableForTab(ShownTab());
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        const HighScoreEntry& entry = table.entries[i];
        if (entry.name[0] == 0) continue;
        const uint32_t colour = table.newFlags[i] ? 0xFF00FF00 : 0xFFFFFFFF;
        const int y = 220 + 40 * i;
        DrawTextCached(target, &TextFont, 30, kAlignLeft, 180, y, colour, u"%s", entry.name);
        DrawTextCached(target, &TextFont, 30, kAlignCentre, 580, y, colour, u"%d", entry.score);
    }
    Menu::Draw(target);
}

}  // namespace HighScorePage
