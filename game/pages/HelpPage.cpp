#include "game/pages/HelpPage.h"

#include <cstdio>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/MenuRunner.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/SubPages.h"
#include "host/WebOpener.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TextTable.h"

namespace HelpPage {

const int kMainList[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};

namespace {

const int kGame0List[] = {1, 5, 6, 7, 8, -1};
const int kGame1List[] = {4, 5, -1};
const int kGame2List[] = {2, 5, 6, 7, 8, -1};
const int kGame3List[] = {3, 5, -1};

constexpr int kLastPage = 9;
constexpr Rect kTextBox{150, 190, 650, 550};
constexpr uint32_t kTitleColour = 0xFFFFFF00;
constexpr uint32_t kBodyColour = 0xFFFFFFFF;

int s_iconRow = 190;

void AddPagingItems(const char* page) {
    Menu::AddTextItem(page, 130, 500, TextTable::Lookup(DataNames::TextKey::kMenuPrev), 1, ScanCode::kLeft,
                      true);
    Menu::AddTextItem(page, 670, 500, TextTable::Lookup(DataNames::TextKey::kMenuNext), 2, ScanCode::kRight,
                      true);
    Menu::AddTextItem(page, 900, 600, u"", 1, ScanCode::kUp, false);
    Menu::AddTextItem(page, 900, 600, u"", 1, ScanCode::kPageUp, false);
    Menu::AddTextItem(page, 900, 600, u"", 2, ScanCode::kDown, false);
    Menu::AddTextItem(page, 900, 600, u"", 2, ScanCode::kPageDown, false);
}

void Title(Surface* target, Rect* box, const char16_t* key) {
    *box = DrawTextParagraph(target, &MenuFont, 20, kTitleColour, *box, PageTexts::Get(key));
}
void Body(Surface* target, Rect* box, const char16_t* key) {
    *box = DrawTextParagraph(target, &TextFont, 18, kBodyColour, *box, PageTexts::Get(key));
}

// A bonus: its title, then its description.
void Bonus(Surface* target, Rect* box, const char16_t* titleKey, const char16_t* descriptionKey) {
    Title(target, box, titleKey);
    Body(target, box, descriptionKey);
}
// A bonus whose title starts at that row.
void BonusAt(Surface* target, Rect* box, int32_t top, const char16_t* titleKey,
             const char16_t* descriptionKey) {
    box->top = top;
    Bonus(target, box, titleKey, descriptionKey);
}

void DrawPageText(Surface* target, int page) {
    Rect box = kTextBox;
    switch (page) {
        case 0:
            Body(target, &box, DataNames::TextKey::kHelpDescr1);
            Body(target, &box, DataNames::TextKey::kHelpDescr2);
            Body(target, &box, DataNames::TextKey::kHelpDescr3);
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            static const char16_t* const kNames[] = {
                DataNames::TextKey::kHelpGame1Name, DataNames::TextKey::kHelpGame2Name,
                DataNames::TextKey::kHelpGame3Name, DataNames::TextKey::kHelpGame4Name};
            static const char16_t* const kDescriptions[] = {
                DataNames::TextKey::kHelpGame1Descr, DataNames::TextKey::kHelpGame2Descr,
                DataNames::TextKey::kHelpGame3Descr, DataNames::TextKey::kHelpGame4Descr};
            Title(target, &box, kNames[page - 1]);
            Body(target, &box, kDescriptions[page - 1]);
            break;
        }
        case 5:
            Title(target, &box, DataNames::TextKey::kHelpScoresTitle);
            Body(target, &box, DataNames::TextKey::kHelpScores);
            Title(target, &box, DataNames::TextKey::kHelpLevel);
            Body(target, &box, DataNames::TextKey::kHelpLevel1);
            Body(target, &box, DataNames::TextKey::kHelpLevel2);
            Body(target, &box, DataNames::TextKey::kHelpLevel3);
            break;
        case 6:
            Title(target, &box, DataNames::TextKey::kHelpBonusTitle);
            Body(target, &box, DataNames::TextKey::kHelpBonusDescr);
            box.left += 80;
            s_iconRow = box.top;
            Bonus(target, &box, DataNames::TextKey::kHelpBonus1Title, DataNames::TextKey::kHelpBonus1Descr);
            box.top += 30;
            Bonus(target, &box, DataNames::TextKey::kHelpBonus2Title, DataNames::TextKey::kHelpBonus2Descr);
            break;
        case 7:
            box.left = 230;
            BonusAt(target, &box, 190, DataNames::TextKey::kHelpBonus3Title,
                    DataNames::TextKey::kHelpBonus3Descr);
            BonusAt(target, &box, 280, DataNames::TextKey::kHelpBonus4Title,
                    DataNames::TextKey::kHelpBonus4Descr);
            BonusAt(target, &box, 370, DataNames::TextKey::kHelpBonus5Title,
                    DataNames::TextKey::kHelpBonus5Descr);
            break;
        case 8:
            box.left = 230;
            BonusAt(target, &box, 190, DataNames::TextKey::kHelpBonus6Title,
                    DataNames::TextKey::kHelpBonus6Descr);
            BonusAt(target, &box, 280, DataNames::TextKey::kHelpBonus7Title,
                    DataNames::TextKey::kHelpBonus7Descr);
            DrawTextDirect(target, &TextFont, 30, kAlignCentre, 400, 415, 0xFFFFFF00,
                           PageTexts::Get(DataNames::TextKey::kHelpGoodLuck));
            break;
        case 9:
            DrawTextDirect(target, &TextFont, 30, kAlignCentre, 400, 250, 0xFFFFFF00,
                           PageTexts::Get(DataNames::TextKey::kHelpVisit1));
            DrawTextDirect(target, &TextFont, 30, kAlignCentre, 400, 320, 0xFFFFFF00,
                           PageTexts::Get(DataNames::TextKey::kHelpVisit2));
            break;
        default:
            break;
    }
}

// One 50 x 50 frame of a sheet (16 frames to a row) in the frame sprite at (x, y). The frame is
// drawn with its colour key, as every sprite: its sheet holds the key colour wherever it is
// transparent, and at its first pixel at the least.
void DrawIcon(Surface* target, int x, int y, const char* sheetName, int frame) {
    if (Surface* frameSprite = GetAniGifSurface(DataNames::Sprite::kQuarta))
        TheRenderer.DrawSurface(target, x, y, frameSprite, nullptr, 1);
    Surface* sheet = GetAniGifSurface(sheetName);
    if (!sheet) return;
    const int column = frame % 16, row = frame / 16;
    const Rect source{column * 50, row * 50, column * 50 + 50, row * 50 + 50};
    // A sheet with fewer frames than asked for has no such rectangle: nothing is drawn.
    if (source.right > sheet->Width() || source.bottom > sheet->Height()) return;
    TheRenderer.DrawSurface(target, x + 12, y + 12, sheet, &source, 1);
}

void DrawIcons(Surface* target, int page, uint32_t now) {
    const int f = static_cast<int>((now / 200) % 8);
    switch (page) {
        case 6:
            DrawIcon(target, 150, s_iconRow, DataNames::Sprite::kClocks, f);
            DrawIcon(target, 150, s_iconRow + 85, DataNames::Sprite::kBombApp, 4);
            break;
        case 7:
            DrawIcon(target, 150, 190, DataNames::Sprite::kColorCut2, f);
            DrawIcon(target, 150, 280, DataNames::Sprite::kSphere, static_cast<int>((now / 200) % 4));
            DrawIcon(target, 150, 370, DataNames::Sprite::kSwitch, static_cast<int>((now / 200) % 5));
            break;
        case 8:
            DrawIcon(target, 150, 190, DataNames::Sprite::kCoin, static_cast<int>((now / 100) % 24));
            DrawIcon(target, 150, 280, DataNames::Sprite::kMetlaNew, f);
            break;
        default:
            break;
    }
}

bool LastItemIsLink() {
    const auto& items = Menu::CurrentItems();
    return !items.empty() && std::string_view(items.back().page) == kLinkMenu;
}

// The list's length before its -1.
int ListLength(const int* list) {
    int n = 0;
    while (list && list[n] != -1 && n <= kLastPage) ++n;
    return n;
}

}  // namespace

const int* ListForGameType(int gameType) {
    switch (gameType) {
        case 0:
            return kGame0List;
        case 1:
            return kGame1List;
        case 2:
            return kGame2List;
        case 3:
            return kGame3List;
        default:
            return kMainList;
    }
}

void BuildMenu(std::string_view page) {
    if (page == kHelpMenu) {
        AddPagingItems(kHelpMenu);
        Menu::AddTextItem(kHelpMenu, 400, 520, TextTable::Lookup(DataNames::TextKey::kMenuBack), 5,
                          ScanCode::kEscape, false);
    } else if (page == kHelpStartMenu) {
        AddPagingItems(kHelpStartMenu);
        Menu::AddTextItem(kHelpStartMenu, 300, 520, TextTable::Lookup(DataNames::TextKey::kMenuMainMenu), 6,
                          ScanCode::kEscape, false);
        Menu::AddTextItem(kHelpStartMenu, 500, 520, TextTable::Lookup(DataNames::TextKey::kMenuPlayGame), 7,
                          0, false);
    } else if (page == kLinkMenu) {
        Menu::AddTextItem(kLinkMenu, 400, 400, DataNames::kWebAddressText, kLinkItemId, 0, false);
        return;
    } else {
        return;
    }
    const char* name = page == kHelpMenu ? kHelpMenu : kHelpStartMenu;
    Menu::SetPageProperty(name, "normal", "color", static_cast<int>(0xFF00FF00u));
    Menu::SetPageProperty(name, "select", "color", static_cast<int>(0xFFFFFF00u));
}

bool OpenLink() {
    uint8_t* bytes = Files::Load(DataNames::kLinkFilePath);
    if (!bytes) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes),
                                static_cast<size_t>(Files::GetLastSize()));
    std::string problem;
    const bool opened = host::OpenWebAddress(text, &problem);
    if (!opened)
        Log::Printf("HelpPage: link in %s not opened. %s\n", DataNames::kLinkFilePath, problem.c_str());
    Files::Release(bytes);
    return opened;
}

void Update(int32_t, FrameInfo*) {
    if (!g_helpList) g_helpList = kMainList;
    // The position stays inside the list, whatever set it.
    if (g_helpPos < 0 || g_helpPos >= ListLength(g_helpList)) g_helpPos = 0;
    const int id = Menu::Poll(g_helpMenuPage.c_str(), -1);
    if (LastItemIsLink() && g_helpPos != kLastPage) {
        Menu::Poll("", 0);
        Menu::Poll(g_helpMenuPage.c_str(), 0);
    } else if (!LastItemIsLink() && g_helpPos == kLastPage) {
        Menu::AppendPageItems(kLinkMenu);
    }
    auto& items = Menu::CurrentItems();
    const bool prevEnabled = g_helpPos > 0;
    const bool nextEnabled = g_helpList[g_helpPos + 1] != -1 && g_helpPos < kLastPage;
    if (items.size() >= 2) {
        items[0].enabled = prevEnabled;
        items[1].enabled = nextEnabled;
    }
    switch (id) {
        case 1:
            if (prevEnabled) --g_helpPos;
            break;
        case 2:
            if (nextEnabled) ++g_helpPos;
            break;
        case 5:
            g_helpPos = 0;
            Menu::Poll("", -1);
            GameEpisode::ChangeLevel(g_helpReturnLevel.c_str());
            break;
        case 6:
            g_helpPos = 0;
            Menu::Poll("", -1);
            // The start menu and the game-over menu lead here with a game held under them; going
            // to the main menu ends it, as their own main-menu items do.
            SubPages::EndHeldGame();
            GameEpisode::ChangeLevel(DataNames::kMainMenuLevel);
            break;
        case 7:
            g_helpPos = 0;
            Menu::Poll("", -1);
            GameEpisode::ChangeLevel(g_playfield.gameType == 1 ? DataNames::kPlayLevelGame4
                                                               : DataNames::kPlayLevel);
            break;
        case kLinkItemId:
            OpenLink();
            break;
        default:
            break;
    }
}

void Draw(Surface* target) {
    MenuRunner::Draw(target, -1);
    const uint32_t now = Engine::GetTime();
    MenuPages::DrawTitle(target, DataNames::TextKey::kTitleHowToPlay);
    MenuPages::DrawFooter(target);
    if (MenuItem* play = Menu::FindItemByText(PageTexts::Get(DataNames::TextKey::kMenuPlayGame)))
        play->normal.colour = now % 500 <= 250 ? Menu::DefaultNormal.colour : play->select.colour;

    if (!g_helpList) g_helpList = kMainList;
    if (g_helpPos < 0 || g_helpPos >= ListLength(g_helpList)) g_helpPos = 0;
    const int page = g_helpList[g_helpPos];
    char name[32];
    std::snprintf(name, sizeof name, "helpPage%d", page);
    if (Surface* cached = TheRenderer.FindSurface(name, nullptr)) {
        TheRenderer.DrawSurface(target, kTextBox.left, kTextBox.top, cached, nullptr, 0);
    } else {
        // The text is drawn onto the page itself, and the box then kept: the first visit shows
        // the fresh text, later visits the copy. A surface that cannot be made is tried again on
        // the next frame.
        Surface* surface =
            TheRenderer.CreateSurface(name, kTextBox.right - kTextBox.left, kTextBox.bottom - kTextBox.top);
        DrawPageText(target, page);
        if (surface) TheRenderer.DrawSurface(surface, 0, 0, target, &kTextBox, 0);
    }
    DrawIcons(target, page, now);
    Menu::Draw(target);
}

}  // namespace HelpPage

const int* g_helpList = HelpPage::kMainList;
std::string g_helpMenuPage = HelpPage::kHelpMenu;
int g_helpPos = 0;
