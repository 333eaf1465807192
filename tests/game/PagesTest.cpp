// The menu pages' main paths, driven through scripted input on a manual clock.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "Typing.h"
#include "engine/render/Renderer.h"
#include "game/GameEpisode.h"
#include "game/app/EntryFlags.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/pages/GameSelectPage.h"
#include "game/pages/HelpPage.h"
#include "game/pages/HighScorePage.h"
#include "game/pages/MainMenuPage.h"
#include "game/pages/OptionsPage.h"
#include "game/pages/PageNavigation.h"
#include "game/pages/PostScorePage.h"
#include "game/scores/HighScores.h"
#include "platform/IniFile.h"
#include "platform/SoundServer.h"

namespace {

using menu_test::CountLog;

constexpr int kEscape = 1;
constexpr int kShift = 0x2A;

class PagesTest : public menu_test::MenuScene {
  protected:
    void SetUp() override {
        MenuScene::SetUp();
        for (const char* page :
             {"main", "game", "help", "helpStart", "postScores", "hiScores", "option", "try"})
            ASSERT_TRUE(MenuPages::Build(page)) << page;
        EXPECT_FALSE(MenuPages::Build("inGame"));
        MenuPages::LayoutAll();
        g_quit = false;
        g_videoRestart = false;
        g_helpList = HelpPage::kMainList;
        g_helpMenuPage = HelpPage::kHelpMenu;
        g_helpPos = 0;
        g_hiScoresTab = 0;
        g_scoreForm.Clear();
        PostScorePage::Name = "User";
        PostScorePage::Age = "20";
        PostScorePage::Country = "Russia";
        SoundServer::SoundVolume = 50;
        SoundServer::MusicVolume = 50;
        Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
    }

    // Frames of one page until its level changes (at most n).
    template <typename Update, typename Draw>
    void Frames(int n, Update update, Draw draw) {
        const std::string level = Level();
        for (int i = 0; i < n && Level() == level; ++i) Frame(update, draw);
    }
    template <typename Update, typename Draw>
    void ClickAt(int x, int y, Update update, Draw draw) {
        MoveMouseTo(x, y);
        Frame(update, draw);
        ClickNextFrame();
        Frames(3, update, draw);
    }
    template <typename Update, typename Draw>
    void Key(int scanCode, Update update, Draw draw) {
        PressKeyNextFrame(scanCode);
        Frame(update, draw);
        Frame(update, draw);
    }

    testing_support::ScopedEnv m_config{"XDG_CONFIG_HOME", (m_dir / "config").string()};
};

#define MAIN MainMenuPage::Update, MainMenuPage::Draw
#define CHOICE GameSelectPage::Update, GameSelectPage::Draw
#define HELP HelpPage::Update, HelpPage::Draw
#define OPTIONS OptionsPage::Update, OptionsPage::Draw
#define SCORES HighScorePage::Update, HighScorePage::Draw
#define POST PostScorePage::Update, PostScorePage::Draw

TEST_F(PagesTest, MainMenuLeadsToTheGameChoiceAndAGameToItsHelp) {
    Frames(2, MAIN);
    // The column's first item is drawn at y 230; its box reaches 40 rows down.
    ClickAt(400, 250, MAIN);
    ASSERT_EQ(Level(), "Level_00_01");
    EXPECT_STREQ(Menu::CurrentPage(), "");

    Frames(2, CHOICE);
    // A click on the first game's demonstration, far from its caption, chooses it.
    ClickAt(60, 530, CHOICE);
    ASSERT_EQ(Level(), "Level_00_02");
    EXPECT_EQ(g_playfield.gameType, 0);
    EXPECT_EQ(g_helpList, HelpPage::ListForGameType(0));
    EXPECT_EQ(g_helpMenuPage, "helpStart");
    // Its help page's "Play" item starts the game's level.
    Frames(2, HELP);
    ClickAt(500, 540, HELP);
    EXPECT_EQ(Level(), "Level_01_00");
    EXPECT_EQ(g_helpPos, 0);
}

TEST_F(PagesTest, GameItemsMapToTheirTypesAndTheFourthGameHasItsOwnLevel) {
    const int types[] = {0, 2, 3, 1};
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(GameSelectPage::GameTypeForItem(id), types[id - 1]);
    EXPECT_EQ(GameSelectPage::GameTypeForItem(5), -1);
    GameEpisode::ChangeLevel("Level_00_01");
    Frames(2, CHOICE);
    ClickAt(670, 500, CHOICE);  // the fourth game's demonstration
    ASSERT_EQ(g_playfield.gameType, 1);
    Frames(2, HELP);
    ClickAt(500, 540, HELP);
    EXPECT_EQ(Level(), "Level_02_00");
}

TEST_F(PagesTest, MainMenuItemsRememberWhereToReturn) {
    Frames(2, MAIN);
    ClickAt(400, 290, MAIN);  // Help
    EXPECT_EQ(Level(), "Level_00_02");
    EXPECT_EQ(g_helpReturnLevel, "Level_00_00");
    EXPECT_EQ(g_helpMenuPage, "help");
    Key(kEscape, HELP);
    EXPECT_EQ(Level(), "Level_00_00");

    Frames(2, MAIN);
    ClickAt(400, 370, MAIN);  // High scores
    EXPECT_EQ(Level(), "Level_02_02");
    EXPECT_EQ(g_hiScoresReturnLevel, "Level_00_00");
    GameEpisode::ChangeLevel("Level_00_00");
    Frames(2, MAIN);
    ClickAt(400, 410, MAIN);  // Exit
    EXPECT_TRUE(g_quit);
}

TEST_F(PagesTest, HelpPagesTurnWithItemsAndKeys) {
    g_helpList = HelpPage::ListForGameType(3);  // pages 3 and 5
    GameEpisode::ChangeLevel("Level_00_02");
    Frames(2, HELP);
    auto& items = Menu::CurrentItems();
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[1].enabled);
    for (int next : {205, 208, 209}) {
        Key(next, HELP);
        EXPECT_EQ(g_helpPos, 1) << next;
        EXPECT_TRUE(Menu::CurrentItems()[0].enabled);
        EXPECT_FALSE(Menu::CurrentItems()[1].enabled);
        Key(next, HELP);
        EXPECT_EQ(g_helpPos, 1) << "a disabled Next does nothing";
        const int back = next == 205 ? 203 : next == 208 ? 200 : 201;
        Key(back, HELP);
        EXPECT_EQ(g_helpPos, 0) << back;
    }
    EXPECT_NE(TheRenderer.FindSurface("helpPage3", nullptr), nullptr);
    EXPECT_NE(TheRenderer.FindSurface("helpPage5", nullptr), nullptr);
}

TEST_F(PagesTest, TheLinkItemShowsOnlyOnTheLastPage) {
    GameEpisode::ChangeLevel("Level_00_02");
    Frames(2, HELP);
    for (int i = 0; i < 9; ++i) Key(205, HELP);
    ASSERT_EQ(g_helpPos, 9);
    Frame(HELP);
    EXPECT_STREQ(Menu::CurrentItems().back().page, "try");
    EXPECT_FALSE(Menu::CurrentItems()[1].enabled) << "no Next on the last page";
    Key(203, HELP);
    EXPECT_EQ(g_helpPos, 8);
    Frame(HELP);
    EXPECT_STRNE(Menu::CurrentItems().back().page, "try");

    // A link file that is not a web address is refused and logged, never opened.
    testing_support::WriteFile(m_dir / "Data/talvorin-web.url", "/bin/sh -c reboot\r\n");
    EXPECT_FALSE(HelpPage::OpenLink());
    EXPECT_EQ(CountLog("HelpPage: link in Data\\talvorin-web.url not opened"), 1);
}

TEST_F(PagesTest, ASecondVisitShowsTheFirstRenderingOfAPage) {
    GameEpisode::ChangeLevel("Level_00_02");
    m_backBuffer->Fill(0x00204060);
    Frame(HELP);
    auto first = Surface::Create(800, 600);
    first->BltFast(0, 0, m_backBuffer.get(), nullptr, 0);
    m_backBuffer->Fill(0x00FFFFFF);
    Frame(HELP);
    for (int y = 190; y < 550; y += 7)
        for (int x = 150; x < 650; x += 5)
            ASSERT_EQ(m_backBuffer->Row(y)[x], first->Row(y)[x]) << x << "," << y;
}

TEST_F(PagesTest, OptionsStepTheVolumesWithinTheirRange) {
    g_optionsReturnLevel = "Level_00_00";
    GameEpisode::ChangeLevel("Level_00_03");
    SoundServer::SoundVolume = 95;
    SoundServer::MusicVolume = 10;
    Frames(2, OPTIONS);
    ClickAt(590, 280, OPTIONS);
    EXPECT_EQ(SoundServer::SoundVolume, 100);
    ClickAt(590, 280, OPTIONS);
    EXPECT_EQ(SoundServer::SoundVolume, 100);
    ClickAt(490, 280, OPTIONS);
    EXPECT_EQ(SoundServer::SoundVolume, 90);
    ClickAt(490, 230, OPTIONS);
    EXPECT_EQ(SoundServer::MusicVolume, 0);
    ClickAt(490, 230, OPTIONS);
    EXPECT_EQ(SoundServer::MusicVolume, 0);
    ClickAt(400, 530, OPTIONS);  // Save and exit
    EXPECT_EQ(Level(), "Level_00_00");
    uint32_t stored = 0;
    EXPECT_TRUE(Settings.ReadRegistryDword(stored, "SoundVolume"));
    EXPECT_EQ(stored, 90u);
    EXPECT_FALSE(g_videoRestart) << "no display-mode value: full screen, the mode in use";
}

TEST_F(PagesTest, EscapePutsTheOptionsBack) {
    g_optionsReturnLevel = "Level_01_00";
    GameEpisode::ChangeLevel("Level_00_03");
    Frames(2, OPTIONS);
    EXPECT_EQ(std::u16string(Menu::CurrentItems()[4].text), u"On");
    ClickAt(540, 330, OPTIONS);  // the display mode
    uint32_t mode = 9;
    EXPECT_TRUE(Settings.ReadRegistryDword(mode, "fullscreen"));
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(std::u16string(Menu::CurrentItems()[4].text), u"Off");
    ClickAt(590, 280, OPTIONS);
    Key(kEscape, OPTIONS);
    EXPECT_EQ(Level(), "Level_01_00");
    EXPECT_TRUE(Settings.ReadRegistryDword(mode, "fullscreen"));
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(SoundServer::SoundVolume, 50) << "no stored volume: the one the page was entered with";
    EXPECT_FALSE(g_videoRestart);
}

TEST_F(PagesTest, SaveAfterOneToggleSwitchesTheDisplayAndAfterTwoDoesNot) {
    for (int toggles : {1, 2}) {
        g_videoRestart = false;
        Settings.WriteRegistryDword(1, "fullscreen");
        g_optionsReturnLevel = "Level_00_00";
        GameEpisode::ChangeLevel("Level_00_03");
        Menu::Poll("", 0);
        Frames(2, OPTIONS);
        for (int i = 0; i < toggles; ++i) ClickAt(540, 330, OPTIONS);
        ClickAt(400, 530, OPTIONS);
        EXPECT_EQ(g_videoRestart, toggles == 1) << toggles;
    }
}

TEST_F(PagesTest, HighScoreTabsClearTheMarksOfTheTabLeft) {
    g_highScores.SetDefaults();
    g_highScores.tables[0].Add(u"Ann", 100);
    g_highScores.tables[2].Add(u"Bo", 100);
    g_hiScoresReturnLevel = "Level_01_00";
    GameEpisode::ChangeLevel("Level_02_02");
    Frames(2, SCORES);
    ClickAt(335, 190, SCORES);  // the second game's tab
    EXPECT_EQ(Level(), "Level_02_03");
    EXPECT_EQ(g_hiScoresTab, 1);
    EXPECT_EQ(g_highScores.tables[0].newFlags[0], 0);
    EXPECT_EQ(g_highScores.tables[2].newFlags[0], 1);
    EXPECT_EQ(&HighScorePage::TableForTab(1), &g_highScores.tables[2]);
    Frames(2, SCORES);
    Key(kEscape, SCORES);
    EXPECT_EQ(Level(), "Level_01_00");
    EXPECT_EQ(g_hiScoresTab, 0);
    EXPECT_EQ(g_highScores.tables[2].newFlags[0], 0);
}

TEST_F(PagesTest, TheFormTakesTypedCharactersWithinItsFields) {
    GameEpisode::ChangeLevel("Level_01_02");
    Frame(POST);
    const int a = 0x1E, x = 0x2D, one = 0x02, two = 0x03, five = 0x06;
    Key(a, POST);
    EXPECT_EQ(PostScorePage::Name, "Usera");
    Key(0x0E, POST);  // Backspace
    EXPECT_EQ(PostScorePage::Name, "User");
    Key(0x1C, POST);  // Return types nothing
    EXPECT_EQ(PostScorePage::Name, "User");
    m_input.Add((*m_clock).Milliseconds() + 1, menu_test::Kind::KeyDown, kShift);
    Key(five, POST);  // '%'
    m_input.Add((*m_clock).Milliseconds() + 1, menu_test::Kind::KeyUp, kShift);
    Frame(POST);
    EXPECT_EQ(PostScorePage::Name, "User");
    for (int i = 0; i < 30; ++i) Key(a, POST);
    EXPECT_EQ(PostScorePage::Name.size(), 20u);

    Key(0x0F, POST);  // Tab: the age
    EXPECT_EQ(g_scoreForm.Focused(), 1);
    Key(x, POST);
    Key(one, POST);
    Key(two, POST);
    EXPECT_EQ(PostScorePage::Age, "201");
    Key(0x0F, POST);
    Key(0x0F, POST);
    EXPECT_EQ(g_scoreForm.Focused(), 0) << "Tab on the last field focuses the first";
    for (int i = 0; i < 25; ++i) Key(0x0E, POST);
    EXPECT_EQ(PostScorePage::Name, "");

    g_hiScoresReturnLevel = "Level_02_04";
    ClickAt(400, 470, POST);  // Submit does nothing
    EXPECT_EQ(Level(), "Level_01_02");
    Key(kEscape, POST);
    EXPECT_EQ(Level(), "Level_02_04");
}

// Typed fast at a slow frame rate, every character reaches the form in order, Tab among them.
TEST_F(PagesTest, TheFormTakesEveryCharacterTypedFastInOrder) {
    GameEpisode::ChangeLevel("Level_01_02");
    for (const testing_support::TypingSpeed& speed : testing_support::kTypingSpeeds) {
        SCOPED_TRACE(testing::Message() << "a key every " << speed.keyEveryMs << " ms, a frame every "
                                        << speed.frameMs << " ms");
        g_scoreForm.Clear();
        PostScorePage::Name.clear();
        PostScorePage::Age.clear();
        PostScorePage::Country.clear();
        Frame(POST, speed.frameMs);
        const uint32_t end =
            testing_support::Type(m_input, m_clock->Milliseconds() + 1, "Ann Marie O'Neil\t42\tEire", speed);
        while (m_clock->Milliseconds() <= end) Frame(POST, speed.frameMs);
        Frame(POST, speed.frameMs);
        EXPECT_EQ(PostScorePage::Name, "Ann Marie O'Neil");
        EXPECT_EQ(PostScorePage::Age, "42");
        EXPECT_EQ(PostScorePage::Country, "Eire");
    }
}

TEST_F(PagesTest, RunnerSweepsAndStopsOnASlowDisplay) {
    const std::pair<uint32_t, int> positions[] = {{0, 193},    {500, 373},  {999, 552},
                                                  {1000, 553}, {1500, 373}, {1999, 194}};
    for (const auto& [now, x] : positions) EXPECT_EQ(MenuRunner::PositionX(now), x) << now;
    for (uint32_t step : {10u, 20u}) {
        MenuRunner::ResetForTest();
        menu_test::ResetEngineClockAndMeter();
        for (int i = 0; i < 120; ++i) {
            m_clock->Advance(step);
            MenuRunner::Draw(m_backBuffer.get(), 0);
        }
        EXPECT_EQ(MenuRunner::Enabled(), step == 10u) << step;
    }
}

}  // namespace
