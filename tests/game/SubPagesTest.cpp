// The sub-pages' main paths on the null display, driven by scripted input on the manual clock.
#include "game/playing/SubPages.h"

#include <gtest/gtest.h>

#include "SubPageFixture.h"
#include "Typing.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Item.h"
#include "game/field/Playfield.h"
#include "game/pages/HelpPage.h"
#include "game/pages/PageNavigation.h"
#include "game/playing/GameEndPage.h"
#include "game/playing/GamePage.h"
#include "game/playing/InGameMenuPage.h"
#include "game/playing/PlayfieldClearedPage.h"
#include "game/playing/PlayingScreen.h"
#include "game/playing/StartMenuPage.h"
#include "platform/SoundServer.h"
#include "platform/Vector2.h"

namespace {

constexpr int kEscape = 1;
constexpr int kReturn = 28;
constexpr int kKeypadEnter = 156;
constexpr int kShift = 0x2A;
constexpr int kBackspace = 0x0E;
constexpr uint32_t kPanelColour = 0x3050A0;

class SubPagesTest : public subpage_test::SubPageScene {
  protected:
    void SetUp() override {
        SubPageScene::SetUp();
        Sprite("new menu", 380, 293, kPanelColour);
        GoTo("Level_01_00");
    }

    // Frames until the menu shows: the panel slides for just over 500 ms.
    void SlideIn() { PlayFrames(52); }
    // Frames until the panel has slid out and the level is handed back, and no frame more.
    void SlideOut() {
        for (int i = 0; i < 60 && Current()->updateCallback != &GamePage::Update; ++i) PlayFrame();
    }

    bool PlayingPairStored() const {
        return Current()->updateCallback == &GamePage::Update &&
               Current()->drawAfterCallback == &GamePage::Draw;
    }
    void TypeKeys(std::initializer_list<int> keys) {
        for (int key : keys) PressKey(key);
    }
};

TEST_F(SubPagesTest, TheStartMenuSlidesInAndLetsThePreparedGameRun) {
    g_playfield.NewGame(kGameLines);
    Store(&StartMenuPage::Update, &StartMenuPage::Draw);
    PlayFrames(25);
    EXPECT_EQ(g_startMenuState, 0);
    EXPECT_TRUE(Animations::Paused);
    // After 250 ms half the body has come out of the right edge at 559.
    EXPECT_EQ(Pixel(450, 200), kPanelColour);
    EXPECT_NE(Pixel(300, 200), kPanelColour);
    SlideIn();
    EXPECT_EQ(g_startMenuState, 1);
    EXPECT_EQ(Pixel(215, 145), kPanelColour);
    ClickAt(400, 205);  // "Play", the column's first item at y 190
    EXPECT_EQ(g_startMenuState, 2);
    SlideOut();
    EXPECT_TRUE(PlayingPairStored());
    EXPECT_FALSE(Animations::Paused);
    EXPECT_EQ(g_startMenuState, -1);
    EXPECT_EQ(g_startMenuPage, "startGame");
}

TEST_F(SubPagesTest, ResumingMovesEveryPieceClockAndTheNextArrivalPastThePause) {
    g_playfield.NewGame(kGameLines);
    g_playfield.newFieldPending = false;  // the game runs: its first frame has been played
    Piece* piece = g_playfield.AddPiece(1, 2, 2, nullptr);
    ASSERT_NE(piece, nullptr);
    piece->stepStart = 1000;
    piece->activationTime = 2000;
    piece->stateSince = 1500;
    g_nextArrivalTime = 3000;
    Store(&InGameMenuPage::Update, &InGameMenuPage::Draw);
    PlayFrame();
    const uint32_t pauseStart = g_pauseStart;
    SlideIn();
    // Five minutes under the menu, then Escape resumes.
    m_clock->Advance(5 * 60 * 1000);
    PressKey(kEscape);
    EXPECT_EQ(g_inGameMenuState, 2);
    SlideOut();
    ASSERT_TRUE(PlayingPairStored());
    const uint32_t pause = Engine::GetTime() - pauseStart;
    EXPECT_GT(pause, 5u * 60 * 1000);
    EXPECT_EQ(piece->stepStart, 1000 + pause);
    EXPECT_EQ(piece->activationTime, 2000 + pause);
    EXPECT_EQ(piece->stateSince, 1500 + pause);
    EXPECT_EQ(g_nextArrivalTime, 3000 + pause);
    EXPECT_EQ(g_inGameMenuState, -1);
    EXPECT_FALSE(Animations::Paused);
}

TEST_F(SubPagesTest, RestartingUnderTheMenuBringsTheFirstArrivalOnTheFirstFrame) {
    g_playfield.NewGame(kGameLines);
    Store(&InGameMenuPage::Update, &InGameMenuPage::Draw);
    SlideIn();
    // Five minutes under the menu, then "Restart", the second item at y 230.
    m_clock->Advance(5 * 60 * 1000);
    ClickAt(400, 245);
    EXPECT_EQ(g_inGameMenuState, 2);
    SlideOut();
    ASSERT_TRUE(PlayingPairStored());
    PlayFrame();
    EXPECT_EQ(g_nextArrivalTime, g_frameTime + 1500) << "the new game's first piece arrived";
}

// The start menu and the game-over menu keep the help's menu page as the game choice left it,
// whose "Main menu" item leaves the game for good: as every other way to the main menu, it stops
// the sounds, deletes the pieces and leaves the playing level to a new game.
TEST_F(SubPagesTest, TheHelpsMainMenuItemEndsTheGameHeldUnderAMenu) {
    HelpPage::BuildMenu(HelpPage::kHelpStartMenu);
    Menu::Layout();
    const struct {
        const char* route;
        LevelUpdateCallback update;
        LevelDrawCallback draw;
        int32_t* state;
        int helpItemY;  // the menu's help item, drawn 15 rows above
    } routes[] = {{"start menu", &StartMenuPage::Update, &StartMenuPage::Draw, &g_startMenuState, 245},
                  {"game-over menu", &GameEndPage::Update, &GameEndPage::Draw, &g_gameEndState, 280}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        GoTo("Level_01_00");
        g_playfield.NewGame(kGameLines);
        g_playfield.newFieldPending = false;
        ASSERT_NE(g_playfield.AddPiece(1, 2, 2, nullptr), nullptr);
        g_alertSounding = true;
        SoundServer::LoopingSounds.push_back(SoundServer::ActiveSound{0, 0, &g_alertSounding});
        g_startMenuPage = "startGame2";
        g_helpMenuPage = HelpPage::kHelpStartMenu;
        Store(route.update, route.draw);
        SlideIn();
        PlayFrame();
        ClickAt(400, route.helpItemY);
        ASSERT_EQ(CurrentName(), "Level_00_02");
        Store(&HelpPage::Update, &HelpPage::Draw);
        PressKey(kEscape);  // "Main menu"
        ASSERT_EQ(CurrentName(), "Level_00_00");
        EXPECT_EQ(g_pieceTable[0], nullptr);
        EXPECT_TRUE(SoundServer::LoopingSounds.empty());
        EXPECT_EQ(*route.state, -1);
        EXPECT_EQ(g_startMenuPage, "startGame");
        EXPECT_FALSE(Animations::Paused);
        GoTo("Level_01_00");
        EXPECT_TRUE(PlayingPairStored());
    }
}

TEST_F(SubPagesTest, QuittingWithoutAQualifyingScoreGoesToTheMainMenu) {
    g_playfield.NewGame(kGameLines);
    g_playfield.AddPiece(1, 2, 2, nullptr);
    Store(&InGameMenuPage::Update, &InGameMenuPage::Draw);
    SlideIn();
    ClickAt(400, 365);  // "Main menu", the fifth item at y 350
    EXPECT_EQ(CurrentName(), "Level_00_00");
    EXPECT_EQ(g_pieceTable[0], nullptr);
    EXPECT_FALSE(Animations::Paused);
    EXPECT_EQ(g_inGameMenuState, -1);
    GoTo("Level_01_00");
    EXPECT_TRUE(PlayingPairStored());
}

TEST_F(SubPagesTest, QuittingWithAQualifyingScoreTakesTheNameAtOnceThenGoesToTheMainMenu) {
    g_playfield.NewGame(kGameFalling);
    g_playfield.score = 500;
    Store(&InGameMenuPage::Update, &InGameMenuPage::Draw);
    SlideIn();
    ClickAt(400, 365);
    EXPECT_EQ(g_gameEndState, 3);
    EXPECT_EQ(Current()->updateCallback, &GameEndPage::Update);
    // An empty name: neither Return nor keypad Enter confirms.
    PressKey(kReturn);
    PressKey(kKeypadEnter);
    EXPECT_EQ(g_gameEndState, 3);
    TypeKeys({0x1E, 0x31, 0x31});  // a n n
    PressKey(kReturn);
    EXPECT_EQ(CurrentName(), "Level_00_00");
    EXPECT_EQ(g_gameEndState, -1);
    EXPECT_EQ(g_inGameMenuState, -1);
    const HighScoreEntry& best = g_highScores.tables[kGameFalling].entries[0];
    EXPECT_EQ(std::u16string(best.name), u"ann");
    EXPECT_EQ(best.score, 500);
    char stored[64] = {};
    ASSERT_TRUE(Settings.ReadRegistryString(stored, sizeof stored, "Player"));
    EXPECT_STREQ(stored, "ann");
}

TEST_F(SubPagesTest, AGameThatEndsWithAQualifyingScoreGoesToItsHighScoreTableAndTheStartMenu) {
    ASSERT_TRUE(Settings.WriteRegistryString("Bob", "Player"));
    g_playfield.NewGame(kGameSquares);
    g_playfield.newFieldPending = false;  // the game has run
    g_playfield.score = 700;
    // Two pieces of the ended game's field, their items on the game level.
    ::Level* gameLevel = Current();
    for (int32_t x : {2, 3}) {
        const Vector2 position(static_cast<float>(PlayfieldCells::PixelX(x)),
                               static_cast<float>(PlayfieldCells::PixelY(9)));
        auto* item = static_cast<Item*>(gameLevel->CreateObject("Item", "Brick1", &position));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(g_playfield.AddPiece(1, x, 9, item), nullptr);
    }
    Store(&GameEndPage::Update, &GameEndPage::Draw);
    SlideIn();
    PlayFrame();
    ASSERT_EQ(g_gameEndState, 3);
    EXPECT_EQ(std::u16string(g_playerName), u"Bob");
    // A percent sign is refused, Backspace takes the last character back.
    m_input.Add(m_clock->Milliseconds() + 5, menu_test::Kind::KeyDown, kShift);
    PressKey(0x06);  // Shift+5: '%'
    m_input.Add(m_clock->Milliseconds() + 5, menu_test::Kind::KeyUp, kShift);
    PlayFrame();
    EXPECT_EQ(std::u16string(g_playerName), u"Bob");
    PressKey(kBackspace);
    EXPECT_EQ(std::u16string(g_playerName), u"Bo");
    PressKey(kKeypadEnter);
    EXPECT_EQ(CurrentName(), "Level_02_03");
    EXPECT_EQ(g_hiScoresTab, 1);
    EXPECT_EQ(g_hiScoresReturnLevel, "Level_01_00");
    EXPECT_EQ(g_startMenuPage, "startGame2");
    EXPECT_EQ(std::u16string(g_highScores.tables[kGameSquares].entries[0].name), u"Bo");
    EXPECT_EQ(g_playfield.score, 0);  // the next game waits under the start menu
    // The ended game's pieces are gone with their items: the start menu shows an empty field.
    for (const Piece* piece : g_pieceTable) EXPECT_EQ(piece, nullptr);
    EXPECT_TRUE(gameLevel->items.empty());
    GoTo("Level_01_00");
    EXPECT_EQ(Current()->updateCallback, &StartMenuPage::Update);
}

TEST_F(SubPagesTest, ALongStoredNameIsCutToFifteenCharactersAndASixteenthIsRefused) {
    ASSERT_TRUE(Settings.WriteRegistryString("abcdefghijklmnopqrstuvwxyz", "Player"));
    SubPages::LoadPlayerName();
    EXPECT_EQ(g_playerNameLength, 15);
    EXPECT_EQ(std::u16string(g_playerName), u"abcdefghijklmno");
    g_playfield.NewGame(kGameLines);
    g_playfield.score = 10;
    g_inGameMenuState = 1;
    g_gameEndState = 3;
    Store(&GameEndPage::Update, &GameEndPage::Draw);
    PressKey(0x1E);
    EXPECT_EQ(std::u16string(g_playerName), u"abcdefghijklmno");
    g_inGameMenuState = -1;
}

// However fast a name is typed and however slowly the frames come, every character arrives in the
// order typed, with the Shift it was typed with; the sixteenth is refused.
TEST_F(SubPagesTest, ANameTypedFastArrivesWholeAtAnyFrameRate) {
    for (const testing_support::TypingSpeed& speed : testing_support::kTypingSpeeds) {
        SCOPED_TRACE(testing::Message() << "a key every " << speed.keyEveryMs << " ms, a frame every "
                                        << speed.frameMs << " ms");
        g_playerName[0] = 0;
        g_playerNameLength = 0;
        g_playfield.NewGame(kGameLines);
        g_playfield.score = 10;
        g_inGameMenuState = 1;
        g_gameEndState = 3;
        Store(&GameEndPage::Update, &GameEndPage::Draw);
        PlayFrame(speed.frameMs);
        const uint32_t end =
            testing_support::Type(m_input, m_clock->Milliseconds() + 1, "Ann Marie O'Neil", speed);
        while (m_clock->Milliseconds() <= end) PlayFrame(speed.frameMs);
        PlayFrame(speed.frameMs);
        EXPECT_EQ(std::u16string(g_playerName), u"Ann Marie O'Nei");
        EXPECT_EQ(g_gameEndState, 3);
    }
    g_inGameMenuState = -1;
}

TEST_F(SubPagesTest, TheGameOverMenuRestartsTheGame) {
    g_playfield.NewGame(kGameLines);
    g_playfield.score = 0;
    Store(&GameEndPage::Update, &GameEndPage::Draw);
    SlideIn();
    PlayFrame();
    ASSERT_EQ(g_gameEndState, 4);
    ClickAt(400, 240);  // "Restart", the first item at y 225
    EXPECT_EQ(g_gameEndState, 2);
    SlideOut();
    EXPECT_TRUE(PlayingPairStored());
    EXPECT_EQ(g_gameEndState, -1);
}

TEST_F(SubPagesTest, TheClearedFourthGameGoesOnWithOneColourMoreAndKeepsLevelAndScore) {
    GoTo("Level_02_00");
    for (auto [colours, expected] : {std::pair{4, 5}, {6, 6}}) {
        g_playfield.NewGame(kGameGroups);
        g_playfield.colourCount = colours;
        g_playfield.level = 3;
        g_playfield.score = 1234;
        g_playfield.newFieldPending = false;
        Store(&PlayfieldClearedPage::Update, &PlayfieldClearedPage::Draw);
        SlideIn();
        ASSERT_EQ(g_clearedPageState, 1);
        PressKey(kReturn);
        EXPECT_EQ(g_clearedPageState, 2);
        SlideOut();
        EXPECT_TRUE(PlayingPairStored());
        EXPECT_EQ(g_clearedPageState, -1);
        EXPECT_EQ(g_playfield.colourCount, expected);
        EXPECT_EQ(g_playfield.level, 3);
        EXPECT_EQ(g_playfield.score, 1234);
        EXPECT_TRUE(g_playfield.newFieldPending);
    }
}

}  // namespace
