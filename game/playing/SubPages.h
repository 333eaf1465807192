#pragma once
// The sub-pages that a playing level shows over a running game without a level change: the start
// menu, the in-game menu, the game-over page with its name entry and the field-cleared page of the
// fourth game. Each is an update and a draw-after callback stored on the current playing level in
// place of the playing page's pair (GamePage::Update, GamePage::Draw).
//
// They share one cycle, each page with its own state: -1 idle (entered on the next update),
// 0 the panel slides in from the right, 1 the menu is shown and polled, 2 the panel slides out and
// then the playing pair is stored again, which hands the level back; the game-over page adds
// 3 name entry and 4 its end menu. While a page holds the level, item animations stand still and
// the looping sounds are paused.
//
// This header holds the state the pages share and the cycle that runs them, to which each page
// adds its own steps; each page's pair has a header of its own (StartMenuPage.h, InGameMenuPage.h,
// GameEndPage.h, PlayfieldClearedPage.h).

#include <cstdint>
#include <string>

#include "engine/scene/Level.h"
#include "game/scores/HighScores.h"
#include "platform/Graphics.h"

// The page states: -1 idle (entered on the next update). The playing page sets them to -1 each
// time it stores its pair.
extern int32_t g_startMenuState;
extern int32_t g_inGameMenuState;
extern int32_t g_gameEndState;
extern int32_t g_clearedPageState;

// The clock reading of each page's last slide start.
extern uint32_t g_startMenuTime;
extern uint32_t g_inGameMenuTime;
extern uint32_t g_gameEndTime;
extern uint32_t g_clearedPageTime;
// Taken when the start menu, the in-game menu or the field-cleared page is entered.
extern uint32_t g_pauseStart;

// The menu page that the start menu polls: "startGame", or "startGame2" after a qualified score.
extern std::string g_startMenuPage;

// The name being typed on the game-over page: at most 15 characters, always terminated.
inline constexpr int32_t kPlayerNameMax = 15;
extern char16_t g_playerName[kPlayerNameMax + 1];
extern int32_t g_playerNameLength;

namespace SubPages {

// A slide lasts this long.
inline constexpr uint32_t kSlideMs = 500;

// Builds the menu pages "startGame2", "startGame", "inGame", "endGame", "enterScores" and
// "reversiGame" with Menu::AddTextItem, in that order; called once at start-up after the texts
// are loaded and before Menu::Layout.
void BuildMenus();

// One page's part in the cycle: its state and clock, and the steps it adds to the common ones.
struct Cycle {
    int32_t* state;
    uint32_t* time;
    // After the common entry (state -1), before the slide-in test of the same update.
    void (*entered)(uint32_t now);
    // State 1: polls the page's menu and acts on what it returns.
    void (*shown)(uint32_t now);
    // After the slide out, once the playing pair is stored again and before the state goes back
    // to -1; null for nothing more.
    void (*handedBack)(uint32_t now) = nullptr;
    // The page's own states past 2; null for a page that has none.
    void (*ownState)(int32_t state, uint32_t now) = nullptr;
};

// One update of a page: reads the clock once and runs the step of the page's state. The common
// entry empties the current menu page (dropping one queued mouse event), starts the slide, pauses
// the game and keeps the renderer's item-cache flag; the menu shows once the slide has lasted
// more than kSlideMs; once the slide out has lasted as long, the animations run again and the
// playing pair is stored.
void RunCycle(const Cycle& page);
// The entry step of the pages that note when the pause began: g_pauseStart := now.
void NotePauseStart(uint32_t now);
// Starts the slide out: empties the menu, time := now, state := 2.
void StartSlideOut(uint32_t now, uint32_t* time, int32_t* state);
// Leaving the game for another level while the page keeps its pair and its state.
void LeaveFor(const char* levelName, std::string* returnLevel);
// Leaving the game for the main menu: empties the menu, runs the animations again, stops every
// sound, stores the playing pair, deletes the pieces and changes to "Level_00_00".
void QuitToMainMenu();
// The same end for a game held under a sub-page while another level shows (the help reached from
// the start menu or the game-over menu, left by its "Main menu" item): the animations run again,
// every sound stops, the pieces go, every sub-page is idle and both playing levels hold the
// playing pair. The caller changes the level.
void EndHeldGame();

// The high-score table of the running game's type; null for a type without one.
HighScoreTable* CurrentScoreTable();

// GamePage::Draw, then the panel as the page's state shows it.
void DrawPanel(Surface* target, int32_t state, uint32_t time, bool shown);

// The "Player" setting into g_playerName (at most 15 characters), and back.
void LoadPlayerName();
void SavePlayerName();

// The page pair of the playing page and of the game-over page, for the pages that store them.
void StorePlayingPair();

}  // namespace SubPages
