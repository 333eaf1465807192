#include "game/app/WinMain.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/app/MainWindow.h"
#include "game/menus/MenuPages.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/GameSelectPage.h"
#include "game/pages/HelpPage.h"
#include "game/pages/HighScorePage.h"
#include "game/pages/MainMenuPage.h"
#include "game/pages/OptionsPage.h"
#include "game/pages/PostScorePage.h"
#include "game/playing/GamePage.h"
#include "game/playing/PlayingScreen.h"
#include "game/playing/StartMenuPage.h"
#include "game/playing/SubPages.h"
#include "game/scores/HighScores.h"
#include "host/Debug.h"
#include "host/InstanceLock.h"
#include "host/Memory.h"
#include "host/Window.h"
#include "platform/FontRenderer.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

namespace Entry {
namespace {

int s_showCommand = 0;
void* s_instance = nullptr;
// The display mode that last came up: written as "fullscreen" at exit.
bool s_workingFullscreen = false;

// One entry of the start-up's page step: the callbacks of a page level, or the building of a menu
// page by name, or a builder of its own.
struct StartUpItem {
    const char* level;  // null for a menu page
    LevelUpdateCallback update;
    LevelDrawCallback drawAfter;
    LevelDrawCallback drawBefore;
    const char* page;
    void (*build)();
};

StartUpItem Callbacks(const char* level, LevelUpdateCallback update, LevelDrawCallback drawAfter,
                      LevelDrawCallback drawBefore = nullptr) {
    return {level, update, drawAfter, drawBefore, nullptr, nullptr};
}
StartUpItem Page(const char* page) {
    return {nullptr, nullptr, nullptr, nullptr, page, nullptr};
}
StartUpItem Pages(void (*build)()) {
    return {nullptr, nullptr, nullptr, nullptr, nullptr, build};
}

const StartUpItem* StartUpItems(size_t* count) {
    // The playing screen's button page and its sub-pages' menus have builders of their own; the
    // sub-pages' builder makes "startGame2", "startGame", "inGame", "endGame", "enterScores" and
    // "reversiGame" in one go. Pages never share items, so where a page stands in the list
    // changes nothing that a page shows or measures.
    static const StartUpItem items[] = {
        Callbacks(DataNames::kPlayLevel, StartMenuPage::Update, StartMenuPage::Draw,
                  GamePage::DrawDestinationMarks),
        Callbacks(DataNames::kPlayLevelGame4, StartMenuPage::Update, StartMenuPage::Draw),
        Callbacks(DataNames::kMainMenuLevel, MainMenuPage::Update, MainMenuPage::Draw),
        Page("main"),
        Callbacks(DataNames::kGameSelectLevel, GameSelectPage::Update, GameSelectPage::Draw),
        Page("game"),
        Callbacks(DataNames::kHelpLevel, HelpPage::Update, HelpPage::Draw),
        Page("help"),
        Page("helpStart"),
        Callbacks(DataNames::kPostScoreLevel, PostScorePage::Update, PostScorePage::Draw),
        Page("postScores"),
        Callbacks(DataNames::kHighScoreLevels[0], HighScorePage::Update, HighScorePage::Draw),
        Callbacks(DataNames::kHighScoreLevels[1], HighScorePage::Update, HighScorePage::Draw),
        Callbacks(DataNames::kHighScoreLevels[2], HighScorePage::Update, HighScorePage::Draw),
        Callbacks(DataNames::kHighScoreLevels[3], HighScorePage::Update, HighScorePage::Draw),
        Page("hiScores"),
        Pages(&GamePage::BuildGameButtonPage),
        Pages(&SubPages::BuildMenus),
        Callbacks(DataNames::kOptionsLevel, OptionsPage::Update, OptionsPage::Draw),
        Page("option"),
        Page("try"),
    };
    *count = sizeof items / sizeof items[0];
    return items;
}

// A start-up that cannot go on says why, in the log and to the player: a message box, whose text
// is also the one line on standard error (a player who started the game from the desktop's menu
// sees no terminal; without a window manager the box shows no title, so the text names the
// program). It ends with a code that is not success.
constexpr int kStartUpFailed = -1;
// No window system to show the game on.
constexpr int kNoDisplay = 1;

bool Fail(const std::string& what, int* exitCode) {
    Log::Printf("Start-up failed: %s\n", what.c_str());
    const std::string& log = Log::FilePath();
    host::ShowMessageBox("Morvessa cannot start",
                         "Morvessa cannot start: " + what + ".\n" +
                             (log.empty() ? std::string("The log on the standard error has the details.")
                                          : "The log has the details: " + log));
    *exitCode = kStartUpFailed;
    return false;
}

// The texts without which the main menu shows nothing to choose: no way to play, nor to quit.
constexpr const char16_t* kMainMenuTexts[] = {
    DataNames::TextKey::kTitleMain,   DataNames::TextKey::kMenuPlayGame, DataNames::TextKey::kMenuHelp,
    DataNames::TextKey::kMenuOptions, DataNames::TextKey::kMenuHiScores, DataNames::TextKey::kMenuExit,
    DataNames::TextKey::kMenuTitle,
};

// The first of the main menu's texts that the table lacks, narrowed (the keys are ASCII); empty
// when it holds them all. Nothing is logged for a key looked for here.
std::string MissingMainMenuText() {
    for (const char16_t* key : kMainMenuTexts) {
        if (TextTable::Find(key)) continue;
        const std::u16string_view wanted(key);
        return std::string(wanted.begin(), wanted.end());
    }
    return {};
}

void SetCursorForMode() {
    host::SetCursorVisible(g_fullscreenSetting == 0);
}

void ReadFullscreenSetting() {
    int32_t value = 0;
    if (Settings.ReadRegistryDword(value, "fullscreen")) g_fullscreenSetting = value;
}

}  // namespace

bool StartUp(void* instance, int showCommand, int* exitCode) {
    s_instance = instance;
    s_showCommand = showCommand;
    host::KeepFreedLargeBlocks();
    // The options key is opened once the engine has started the log, so that a damaged file
    // moved aside is said there; nothing before reads or writes an option.
    if (!Engine::StartUp(nullptr)) return Fail("Engine::StartUp", exitCode);
    Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);

    // The renderer's drawing flags; its set-up leaves these five as they are.
    TheRenderer.bRenderSoftwareLightMap = 1;
    TheRenderer.bLogRenderTime = 1;
    TheRenderer.bRenderLightSources = 0;
    TheRenderer.bRenderInvisible = 0;
    TheRenderer.bRenderPoly = 0;

    g_fullscreenSetting = 1;
    ReadFullscreenSetting();

    MainWindow::RegisterClass(instance);
    MainWindow::Create(instance, showCommand);
    SetCursorForMode();
    Input::Window = MainWindow::Display();
    Input::Instance = instance;

    if (!Graphics::Init(800, 600, 32, g_fullscreenSetting, MainWindow::Display()))
        return Fail("the display did not come up (Graphics::Init)", exitCode);
    s_workingFullscreen = g_fullscreenSetting != 0;
    if (!Input::Init(g_fullscreenSetting != 0))
        return Fail("the input devices did not come up (Input::Init)", exitCode);
    if (!Engine::StartTimer()) return Fail("Engine::StartTimer", exitCode);
    if (!TheRenderer.Init(Graphics::Width, Graphics::Height, Settings))
        return Fail("Renderer::Init", exitCode);
    if (!Libraries::Init(Engine::BaseDirectory))
        return Fail("the object libraries (Libraries::Init)", exitCode);
    if (!Animations::LoadAll()) return Fail("Animations::LoadAll", exitCode);
    if (!SoundServer::Init()) return Fail("SoundServer::Init", exitCode);

    TextTable::LoadAll();
    const std::string missingText = MissingMainMenuText();
    if (!missingText.empty())
        return Fail("the translated texts (lang.dat missing or damaged: no text '" + missingText + "')",
                    exitCode);
    g_highScores.Init();
    g_startupDone = 1;

    const struct {
        FontRenderer* font;
        const char* path;
    } fonts[] = {{&MenuFont, DataNames::kMenuFontPath}, {&TextFont, DataNames::kTextFontPath}};
    for (const auto& font : fonts)
        if (!font.font->Load(font.path))
            return Fail(std::string("the font ") + font.path + " (FontRenderer::Load)", exitCode);

    // Without the episode, or with a page level missing from it, no page could ever run.
    if (!Engine::OpenEpisode(DataNames::kEpisodePath))
        return Fail(std::string("episode ") + DataNames::kEpisodePath + " missing", exitCode);
    size_t count = 0;
    const StartUpItem* items = StartUpItems(&count);
    for (size_t i = 0; i < count; ++i) {
        const StartUpItem& item = items[i];
        if (item.build) {
            item.build();
            continue;
        }
        if (!item.level) {
            MenuPages::Build(item.page);
            continue;
        }
        bool found =
            Episodes::SetLevelUpdateCallback(DataNames::kEpisodeName, item.level, item.update) != nullptr;
        found =
            Episodes::SetLevelDrawAfterCallback(DataNames::kEpisodeName, item.level, item.drawAfter) && found;
        if (item.drawBefore)
            found =
                Episodes::SetLevelDrawBeforeCallback(DataNames::kEpisodeName, item.level, item.drawBefore) &&
                found;
        if (!found)
            return Fail(std::string("level ") + item.level + " missing from " + DataNames::kEpisodePath,
                        exitCode);
    }
    // Every text item measured, then the game choice's four hit boxes.
    MenuPages::LayoutAll();
    std::srand(Engine::GetTime());
    Engine::ChangeLevel(DataNames::kEpisodeName, DataNames::kMainMenuLevel);
    return true;
}

void SwitchDisplayMode() {
    TheRenderer.ReleaseAllSurfaces();
    TextDrawing::ForgetCachedSurface();
    Animations::Shutdown();
    Input::Shutdown();
    Graphics::Shutdown();
    MainWindow::Destroy();
    ReadFullscreenSetting();
    MainWindow::Create(s_instance, s_showCommand);
    Input::Window = MainWindow::Display();
    host::FocusWindow(g_hwnd);
    // The new window comes up shown and focused: whatever the old one last reported, frames run.
    g_appActive = 1;
    g_clientAreaVisible = true;
    // The mode is remembered as working only once its display is up: a mode that fails is never
    // the one saved at exit, which would make every later start fail the same way.
    if (Graphics::Init(800, 600, 32, g_fullscreenSetting, MainWindow::Display()))
        s_workingFullscreen = g_fullscreenSetting != 0;
    TheRenderer.Init(800, 600, Settings);
    Animations::LoadAll();
    Input::Init(g_fullscreenSetting != 0);
    if (Level* level = Engine::GetCurrentLevel()) {
        const std::string name = level->GetName(false);
        Engine::ChangeLevel(DataNames::kEpisodeName, name.c_str());
    }
    g_videoRestart = false;
}

bool RunMainLoop(int* exitCode) {
    // A frame starts at the earliest 10 ms after the previous one started; in between the loop
    // waits for messages, so an idle frame costs no processor time.
    constexpr uint32_t kFramePeriod = 10;
    bool framed = false;
    uint32_t lastFrameStart = 0;
    *exitCode = 0;
    while (!g_quit) {
        host::Message message;
        if (host::PeekMessage(&message)) {
            if (!host::GetMessage(&message)) {
                *exitCode = static_cast<int>(static_cast<int32_t>(message.wParam));
                return false;
            }
            host::DispatchMessage(message);
        } else if (g_appActive && g_clientAreaVisible) {
            const uint32_t now = Engine::GetTime();
            if (framed && now - lastFrameStart < kFramePeriod) {
                host::WaitMessage(kFramePeriod - (now - lastFrameStart));
                continue;
            }
            framed = true;
            lastFrameStart = now;
            if (g_videoRestart) SwitchDisplayMode();
            SetCursorForMode();
            if (!Engine::Frame()) g_quit = true;
        } else {
            host::WaitMessage();
        }
    }
    return true;
}

void ExitSteps() {
    // These steps and the engine's shutdown set the options five times over; the options file
    // is written once, after the last (the old file stays whole until that write).
    Settings.HoldRegistryWrites();
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::SoundVolume), "SoundVolume");
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::MusicVolume), "MusicVolume");
    Settings.WriteRegistryDword(s_workingFullscreen ? 1u : 0u, "fullscreen");
    g_highScores.Save();
    Engine::Shutdown();
    Settings.FlushRegistryWrites();
    // The renderer's shutdown released every surface, the last cached text among them.
    TextDrawing::ForgetCachedSurface();
}

void ResetForTest() {
    g_quit = false;
    g_videoRestart = false;
    g_appActive = 1;
    g_clientAreaVisible = true;
    g_startupDone = 0;
    g_fullscreenSetting = 0;
    g_hwnd = 0;
    s_workingFullscreen = false;
}

}  // namespace Entry

int WinMain(void* instance, void*, const char*, int showCommand) {
    // A second copy ends at once with one line on standard error: no store, no log, no window. A
    // lock that cannot be taken at all is a start-up that fails, said on standard error since there
    // is no log yet.
    std::string lockProblem;
    switch (host::AcquireInstanceLock(kInstanceLockName, &lockProblem)) {
        case host::LockResult::Taken:
            break;
        case host::LockResult::HeldElsewhere:
            host::TellUser("Morvessa is already running");
            return 0;
        case host::LockResult::Failed:
            host::TellUser("Morvessa cannot take its single-instance lock: " + lockProblem);
            return Entry::kStartUpFailed;
    }
    // Without a display the game would run unseen and keep the lock from the next real start: it
    // ends at once with one line naming the display, before the log or the store is touched. The
    // lock goes with the process.
    std::string displayProblem;
    if (!host::OpenWindowSystem(&displayProblem)) {
        host::TellUser("Morvessa cannot start: " + displayProblem);
        return Entry::kNoDisplay;
    }
    int exitCode = 0;
    if (!Entry::StartUp(instance, showCommand, &exitCode)) return exitCode;
    if (!Entry::RunMainLoop(&exitCode)) return exitCode;
    Entry::ExitSteps();
    // After the loop ends through g_quit the code is 0: nothing depends on another value.
    return 0;
}
