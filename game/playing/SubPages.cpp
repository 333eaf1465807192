#include "game/playing/SubPages.h"

#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/playing/GamePage.h"
#include "game/playing/PlayingScreen.h"
#include "game/scores/HighScores.h"
#include "platform/IniFile.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

int32_t g_startMenuState = -1;
int32_t g_inGameMenuState = -1;
int32_t g_gameEndState = -1;
int32_t g_clearedPageState = -1;
uint32_t g_startMenuTime = 0;
uint32_t g_inGameMenuTime = 0;
uint32_t g_gameEndTime = 0;
uint32_t g_clearedPageTime = 0;
uint32_t g_pauseStart = 0;
std::string g_startMenuPage = "startGame";
char16_t g_playerName[kPlayerNameMax + 1] = {};
int32_t g_playerNameLength = 0;

namespace SubPages {

namespace {

constexpr uint8_t kScanEscape = 1;
constexpr uint8_t kScanReturn = 28;
constexpr uint8_t kScanKeypadEnter = 156;

// The panel sprite: a body of 350 x 293 and an edge strip of 30 to its right; at rest at (209, 140).
constexpr const char* kPanelSprite = DataNames::Sprite::kNewMenu;
constexpr int32_t kBodyWidth = 350;
constexpr int32_t kPanelHeight = 293;
constexpr int32_t kPanelRight = 559;
constexpr int32_t kPanelLeft = 209;
constexpr int32_t kPanelTop = 140;

void AddItem(const char* page, int x, int y, const char16_t* key, int id, uint8_t hotkey,
             bool disabledStyle) {
    Menu::AddTextItem(page, x, y, key ? TextTable::Lookup(key) : u"", id, hotkey, disabledStyle);
}

void AddStartItems(const char* page, const char16_t* firstKey) {
    AddItem(page, 0, -30, firstKey, 1, 0, false);
    AddItem(page, 0, -30, DataNames::TextKey::kMenuHelp, 2, 0, false);
    AddItem(page, 0, -30, DataNames::TextKey::kMenuOptions, 3, 0, false);
    AddItem(page, 0, -30, DataNames::TextKey::kMenuHiScores, 4, 0, false);
    AddItem(page, 0, -30, DataNames::TextKey::kMenuMainMenu, 5, 0, false);
}

// "Menu_OK" or "Menu_Resume" in the column, and an empty item off screen that carries Return.
void AddConfirmItems(const char* page, const char16_t* key) {
    AddItem(page, 0, 105, key, 1, kScanKeypadEnter, true);
    AddItem(page, 800, 600, nullptr, 1, kScanReturn, true);
}

// The slid part of the body: (now - time) x 350 / 500, at most 350.
int32_t SlideWidth(uint32_t now, uint32_t time) {
    const uint32_t w = (now - time) * static_cast<uint32_t>(kBodyWidth) / kSlideMs;
    return w > static_cast<uint32_t>(kBodyWidth) ? kBodyWidth : static_cast<int32_t>(w);
}

}  // namespace

void BuildMenus() {
    AddStartItems("startGame2", DataNames::TextKey::kMenuRestartGame);
    AddStartItems("startGame", DataNames::TextKey::kMenuPlayGame);
    AddItem("inGame", 0, -30, DataNames::TextKey::kMenuResume, 1, kScanEscape, false);
    AddItem("inGame", 0, -30, DataNames::TextKey::kMenuRestart, 2, 0, false);
    AddItem("inGame", 0, -30, DataNames::TextKey::kMenuHelp, 3, 0, false);
    AddItem("inGame", 0, -30, DataNames::TextKey::kMenuOptions, 4, 0, false);
    AddItem("inGame", 0, -30, DataNames::TextKey::kMenuMainMenu, 5, 0, false);
    AddItem("endGame", 0, 5, DataNames::TextKey::kMenuRestart, 1, 0, false);
    AddItem("endGame", 0, 5, DataNames::TextKey::kMenuHelp, 2, 0, false);
    AddItem("endGame", 0, 5, DataNames::TextKey::kMenuOptions, 3, 0, false);
    AddItem("endGame", 0, 5, DataNames::TextKey::kMenuMainMenu, 5, 0, false);
    AddConfirmItems("enterScores", DataNames::TextKey::kMenuOK);
    AddConfirmItems("reversiGame", DataNames::TextKey::kMenuResume);
}

void RunCycle(const Cycle& page) {
    const uint32_t now = Engine::GetTime();
    if (*page.state == -1) {
        Menu::Poll("", -1);
        *page.time = now;
        *page.state = 0;
        Animations::Paused = true;
        SoundServer::PauseAllSounds();
        g_savedItemCacheFlag = TheRenderer.useItemCache;
        page.entered(now);
    }
    switch (*page.state) {
        case 0:
            if (now - *page.time > kSlideMs) *page.state = 1;
            break;
        case 1:
            page.shown(now);
            break;
        case 2:
            if (now - *page.time <= kSlideMs) break;
            Animations::Paused = false;
            StorePlayingPair();
            if (page.handedBack) page.handedBack(now);
            *page.state = -1;
            break;
        default:
            if (page.ownState) page.ownState(*page.state, now);
            break;
    }
}

void NotePauseStart(uint32_t now) {
    g_pauseStart = now;
}

void StartSlideOut(uint32_t now, uint32_t* time, int32_t* state) {
    Menu::Poll("", -1);
    *time = now;
    *state = 2;
}

void LeaveFor(const char* levelName, std::string* returnLevel) {
    Menu::Poll("", -1);
    TheRenderer.useItemCache = 0;
    if (returnLevel) *returnLevel = GameEpisode::CurrentLevelName();
    GameEpisode::ChangeLevel(levelName);
}

HighScoreTable* CurrentScoreTable() {
    const GameType type = g_playfield.gameType;
    return type >= 0 && type < HighScores::kTables ? &g_highScores.tables[type] : nullptr;
}

void QuitToMainMenu() {
    Menu::Poll("", -1);
    Animations::Paused = false;
    TheRenderer.useItemCache = 0;
    SoundServer::StopAllSounds();
    StorePlayingPair();
    g_playfield.ClearPieces();
    GameEpisode::ChangeLevel(DataNames::kMainMenuLevel);
}

void EndHeldGame() {
    Animations::Paused = false;
    SoundServer::StopAllSounds();
    g_playfield.ClearPieces();
    g_inGameMenuState = g_gameEndState = g_clearedPageState = -1;
    g_startMenuPage = "startGame";
    GamePage::StorePlayingPairs();  // the start menu's state too
}

void DrawPanel(Surface* target, int32_t state, uint32_t time, bool shown) {
    GamePage::Draw(target);
    Surface* panel = GetAniGifSurface(kPanelSprite);
    if (!panel) return;
    const uint32_t now = Engine::GetTime();
    const Rect edge{kBodyWidth, 0, kBodyWidth + 30, kPanelHeight};
    if (shown) {
        TheRenderer.DrawSurface(target, kPanelLeft, kPanelTop, panel, nullptr, 1);
    } else if (state == 0) {
        const int32_t w = SlideWidth(now, time);
        TheRenderer.DrawSurface(target, kPanelRight, kPanelTop, panel, &edge, 1);
        const Rect body{0, 0, w, kPanelHeight};
        TheRenderer.DrawSurface(target, kPanelRight - w, kPanelTop, panel, &body, 1);
    } else if (state == 2) {
        const int32_t w = SlideWidth(now, time);
        TheRenderer.DrawSurface(target, kPanelRight, kPanelTop, panel, &edge, 1);
        const Rect body{0, 0, kBodyWidth - w, kPanelHeight};
        TheRenderer.DrawSurface(target, kPanelLeft + w, kPanelTop, panel, &body, 1);
    }
}

void LoadPlayerName() {
    std::memset(g_playerName, 0, sizeof g_playerName);
    g_playerNameLength = 0;
    char stored[64] = {};
    if (!Settings.ReadRegistryString(stored, sizeof stored, "Player")) return;
    // A value edited by other means may be longer than the name holds: the rest is left out.
    int32_t n = 0;
    while (n < kPlayerNameMax && stored[n] != 0) {
        g_playerName[n] = static_cast<char16_t>(static_cast<unsigned char>(stored[n]));
        ++n;
    }
    g_playerNameLength = n;
}

void SavePlayerName() {
    std::string narrow;
    for (int32_t i = 0; i < g_playerNameLength && i < kPlayerNameMax; ++i)
        narrow += static_cast<char>(g_playerName[i] & 0xFF);
    Settings.WriteRegistryString(narrow, "Player");
}

void StorePlayingPair() {
    GameEpisode::StorePairOnCurrentLevel(&GamePage::Update, &GamePage::Draw);
}

}  // namespace SubPages
