#include "game/playing/GameEndPage.h"

#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/Effects.h"
#include "game/GameEpisode.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/StartMenuPage.h"
#include "game/playing/SubPages.h"
#include "game/scores/HighScores.h"
#include "platform/FontRenderer.h"
#include "platform/Input.h"
#include "platform/SoundServer.h"

namespace GameEndPage {

namespace {

constexpr const char* kNamePage = "enterScores";
constexpr char kTypedBackspace = 7;
constexpr char kTypedTab = 8;

// The high-score tab and its level for each GameType.
struct ScoresPlace {
    int32_t tab;
    const char* level;
};
ScoresPlace PlaceOf(GameType type) {
    static constexpr int32_t kTabs[] = {0, 3, 1, 2};
    const int32_t tab = type >= 0 && type < 4 ? kTabs[type] : 0;
    return {tab, DataNames::kHighScoreLevels[tab]};
}

void Confirm() {
    if (HighScoreTable* table = SubPages::CurrentScoreTable()) table->Add(g_playerName, g_playfield.score);
    if (g_inGameMenuState == -1) {
        const ScoresPlace place = PlaceOf(g_playfield.gameType);
        g_hiScoresTab = place.tab;
        GameEpisode::StorePairOnCurrentLevel(&StartMenuPage::Update, &StartMenuPage::Draw);
        g_startMenuPage = "startGame2";
        g_hiScoresReturnLevel = GameEpisode::CurrentLevelName();
        // The ended game's pieces go now, from the game level that holds their items: the start
        // menu that the high scores return to shows the next game's empty field and panel.
        g_playfield.ClearPieces();
        GameEpisode::ChangeLevel(place.level);
        // The next game waits under the start menu, which also lets the animations run again.
        g_playfield.NewGame(g_playfield.gameType);
        TheRenderer.useItemCache = 0;
        Effects::PlaySound(DataNames::Sound::kCheers);
    } else {
        g_gameEndState = -1;
        g_inGameMenuState = -1;
        SubPages::QuitToMainMenu();
    }
    SubPages::SavePlayerName();
}

void TypeCharacter(char typed) {
    if (typed == 0 || typed == kTypedTab) return;
    if (typed == kTypedBackspace) {
        if (g_playerNameLength > 0) g_playerName[--g_playerNameLength] = 0;
        return;
    }
    // A name is drawn with "%s" and never read as a format; the percent sign stays out of names
    // all the same, as every stored name so far has been without it.
    if (typed == '%' || g_playerNameLength >= kPlayerNameMax) return;
    g_playerName[g_playerNameLength++] = static_cast<char16_t>(static_cast<unsigned char>(typed));
    g_playerName[g_playerNameLength] = 0;
}

void EnterName() {
    // Reached from the in-game menu, the page starts here with another menu page current: that
    // page's items must not be the ones enabled below, nor may its keys confirm an empty name.
    if (std::strcmp(Menu::CurrentPage(), kNamePage) != 0) Menu::Poll(kNamePage, 0);
    const bool named = g_playerNameLength > 0;
    for (MenuItem& item : Menu::CurrentItems()) item.enabled = named;
    if (Menu::Poll(kNamePage, -1) != 0) {
        Confirm();
        return;
    }
    for (char typed = Input::GetTypedChar(); typed != 0; typed = Input::GetTypedChar()) TypeCharacter(typed);
}

void EndMenu(uint32_t now) {
    switch (Menu::Poll("endGame", -1)) {
        case 1:
            g_playfield.NewGame(g_playfield.gameType);
            SubPages::StartSlideOut(now, &g_gameEndTime, &g_gameEndState);
            break;
        case 2:
            Animations::Paused = false;
            SubPages::LeaveFor(DataNames::kHelpLevel, &g_helpReturnLevel);
            break;
        case 3:
            Animations::Paused = false;
            SubPages::LeaveFor(DataNames::kOptionsLevel, &g_optionsReturnLevel);
            break;
        case 5:
            g_gameEndState = -1;
            SubPages::QuitToMainMenu();
            break;
        default:
            break;
    }
}

void Entered(uint32_t) {
    SubPages::LoadPlayerName();
}

// One frame, right after the slide-in: a qualified score takes the name first.
void Shown(uint32_t) {
    const HighScoreTable* table = SubPages::CurrentScoreTable();
    if (table && table->Qualifies(g_playfield.score)) {
        Menu::Poll(kNamePage, -1);
        g_gameEndState = 3;
    } else {
        g_gameEndState = 4;
    }
}

void OwnState(int32_t state, uint32_t now) {
    if (state == 3)
        EnterName();
    else if (state == 4)
        EndMenu(now);
}

}  // namespace

void Update(int32_t, FrameInfo*) {
    static constexpr SubPages::Cycle kCycle{
        .state = &g_gameEndState,
        .time = &g_gameEndTime,
        .entered = &Entered,
        .shown = &Shown,
        .ownState = &OwnState,
    };
    SubPages::RunCycle(kCycle);
}

void Draw(Surface* target) {
    const int32_t state = g_gameEndState;
    SubPages::DrawPanel(target, state, g_gameEndTime, state == 1 || state == 3 || state == 4);
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    if (state == 1 || state == 4) {
        DrawTextCached(target, &MenuFont, 30, kAlignCentre, 400, 180, kRed,
                       PageTexts::Get(DataNames::TextKey::kMenuGameOver));
    } else if (state == 3) {
        DrawTextCached(target, &MenuFont, 30, kAlignCentre, 400, 172, kRed,
                       PageTexts::Get(DataNames::TextKey::kMenuGameOver));
        DrawTextDirect(target, &MenuFont, 24, kAlignCentre, 400, 220, kWhite,
                       PageTexts::Get(DataNames::TextKey::kMenuEnterName1), g_playfield.score);
        DrawTextCached(target, &MenuFont, 24, kAlignCentre, 400, 255, kWhite,
                       PageTexts::Get(DataNames::TextKey::kMenuEnterName2));
        DrawTextCached(target, &MenuFont, 24, kAlignCentre, 400, 290, kWhite,
                       PageTexts::Get(DataNames::TextKey::kMenuEnterName3));
        // Measured without the cursor, so the name stays put while the cursor blinks.
        const int32_t width = MeasureTextWidth(&TextFont, 28, 0xFF00FFFF, g_playerName);
        std::u16string shown(g_playerName, static_cast<size_t>(g_playerNameLength));
        if (Engine::GetTime() % 300 > 150) shown += u'|';
        DrawTextDirect(target, &TextFont, 28, kAlignLeft, 400 - width / 2, 325, 0xFF00FFFF, u"%s", shown);
    }
    Menu::Draw(target);
}

}  // namespace GameEndPage
