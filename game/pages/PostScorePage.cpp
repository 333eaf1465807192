#include "game/pages/PostScorePage.h"

#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/PageNavigation.h"
#include "platform/TextTable.h"
#include "platform/WideText.h"

TextForm g_scoreForm(&TextFont, 20, 0xFFFFFFFF, 0xFFFFFF00, kAlignLeft);

namespace PostScorePage {

std::string Name = "User";
std::string Age = "20";
std::string Country = "Russia";
std::string Status;

namespace {
constexpr const char* kPage = "postScores";
}

void BuildMenu() {
    Menu::AddTextItem(kPage, 400, 520, TextTable::Lookup(DataNames::TextKey::kMenuBack), 5, ScanCode::kEscape,
                      false);
    Menu::AddTextItem(kPage, 400, 450, TextTable::Lookup(DataNames::TextKey::kMenuSubmit), 6, 0, false);
}

void Update(int32_t, FrameInfo*) {
    Status.clear();
    if (g_scoreForm.Fields().empty()) {
        g_scoreForm.AddField(400, 250, &Name, 20, false);
        g_scoreForm.AddField(400, 300, &Age, 3, true);
        g_scoreForm.AddField(400, 350, &Country, 20, false);
    }
    g_scoreForm.cursor = 1;
    g_scoreForm.HandleKey();
    if (Menu::Poll(kPage, -1) == 5) {
        Menu::Poll("", -1);
        GameEpisode::ChangeLevel(g_hiScoresReturnLevel.c_str());
    }
}

void Draw(Surface* target) {
    MenuPages::DrawFooter(target);
    DrawTextCached(target, &TextFont, 30, kAlignCentre, 400, 100, 0xFFFF00FF,
                   PageTexts::Get(DataNames::TextKey::kPostForm));
    DrawTextCached(target, &TextFont, 30, kAlignCentre, 250, 250, 0xFFFFFFFF,
                   PageTexts::Get(DataNames::TextKey::kPostName));
    DrawTextCached(target, &TextFont, 30, kAlignCentre, 250, 300, 0xFFFFFFFF,
                   PageTexts::Get(DataNames::TextKey::kPostAge));
    DrawTextCached(target, &TextFont, 30, kAlignCentre, 250, 350, 0xFFFFFFFF,
                   PageTexts::Get(DataNames::TextKey::kPostCountry));
    // The status line is always empty; it has no colour of its own, so it is drawn in white.
    if (!Status.empty())
        DrawTextCached(target, &TextFont, 30, kAlignCentre, 400, 400, 0xFFFFFFFF, u"%s", WidenBytes(Status));
    g_scoreForm.Draw(target);
    Menu::Draw(target);
}

}  // namespace PostScorePage
