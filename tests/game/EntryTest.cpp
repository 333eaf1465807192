// The entry on the null host: the null window for the display, scripted input, the null audio
// device and a small run folder with a written episode, the built run folder's packs and fonts,
// one animation file, one looping sound and one music module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NullHostProgram.h"
#include "TestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EpisodeFile.h"
#include "game/DataNames.h"
#include "game/app/MainWindow.h"
#include "game/app/WinMain.h"
#include "game/menus/Menu.h"
#include "game/menus/PageTexts.h"
#include "game/pages/GameSelectPage.h"
#include "game/pages/HelpPage.h"
#include "game/pages/HighScorePage.h"
#include "game/pages/MainMenuPage.h"
#include "game/pages/OptionsPage.h"
#include "game/pages/PostScorePage.h"
#include "game/playing/PlayingScreen.h"
#include "game/playing/StartMenuPage.h"
#include "game/playing/SubPages.h"
#include "game/scores/HighScores.h"
#include "host/Debug.h"
#include "host/Files.h"
#include "host/Input.h"
#include "host/SettingsStore.h"
#include "host/Window.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/AudioLibrary.h"
#include "host/null/ManualClock.h"
#include "host/null/NullAudioDevice.h"
#include "host/null/NullWindow.h"
#include "host/null/NullWindowEvents.h"
#include "host/null/ScriptedInput.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/FontRenderer.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

namespace {

using Event = host::null::NullWindowEvents::Event;
using Key = host::null::ScriptedInput::Kind;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::filesystem::path kRunFolder = std::filesystem::path(MORVESSA_BINARY_DIR) / "run";

std::vector<std::string> s_calls;
std::vector<uint32_t> s_elapsed;
int s_frames = 0;
bool s_keepHumming = true;
// The program instance that lets Input::Init make its devices.
char s_instance = 0;

// The state of the looping sound and of the music's channel, or Stopped without one.
host::audio::ChannelState LoopState() {
    return SoundServer::LoopingSounds.empty()
               ? host::audio::ChannelState::Stopped
               : host::audio::ChannelGetState(SoundServer::LoopingSounds.front().channel);
}
host::audio::ChannelState MusicState() {
    return SoundServer::CurrentTrack && SoundServer::CurrentTrack->channel
               ? host::audio::ChannelGetState(SoundServer::CurrentTrack->channel)
               : host::audio::ChannelState::Stopped;
}

// The animation file of the test's own: the built game pack brings the pieces' animations too.
constexpr const char* kProbeAnimation =
    "[Animation]\n"
    "name = Probe\n"
    "[Action1]\n"
    "name = Stay\n"
    "srcstr 0 = frame(0);\n";

// What the renderer and the animations hold at a traced step: whether the renderer is set up
// (its set-up turns bMmxEnable on; the tests turn it off), how many named surfaces it keeps,
// whether it holds a light buffer (made by a layer build, freed by its shutdown), and the names
// of the animations loaded other than the game pack's piece animations (which come and go with
// the test's own).
bool IsPieceAnimation(const std::string& name) {
    for (const char* piece : DataNames::kPieceNames)
        if (*piece && name == piece) return true;
    for (const char* piece : DataNames::kLargeFieldPieceNames)
        if (*piece && name == piece) return true;
    return false;
}

std::string SceneState() {
    std::string names;
    for (const auto& animation : Animations::List)
        if (!IsPieceAnimation(animation->name)) names += " " + animation->name;
    return std::string(TheRenderer.bMmxEnable ? "renderer set up, " : "renderer not set up, ") +
           std::to_string(TheRenderer.surfaces.Entries().size()) + " surfaces, " +
           (TheRenderer.lightBuffer ? "light buffer" : "no light buffer") + ", animations" +
           (names.empty() ? " none" : names);
}

// Marks what only a new set-up of the renderer and the animations undoes: a named surface of
// the renderer, an animation that no file holds and the flag that the renderer's set-up turns on.
void MarkScene() {
    if (!TheRenderer.FindSurface("probe", nullptr)) TheRenderer.CreateSurface("probe", 8, 8);
    Animations::GetOrCreate("Marker");
    TheRenderer.bMmxEnable = 0;
}

// What the sounds were when the mouse was acquired or released, in call order.
struct AcquireSnapshot {
    bool on;
    host::audio::ChannelState loop;
    host::audio::ChannelState music;
};
std::vector<AcquireSnapshot> s_acquires;

// Scripted input that writes its set-up and release steps, with the scene's state, into the log.
class TracedInput : public host::null::ScriptedInput {
  public:
    bool OpenKeyboard() override {
        Log::Printf("[input] keyboard opened: %s\n", SceneState().c_str());
        return ScriptedInput::OpenKeyboard();
    }
    void SetMouseAcquired(bool on) override {
        Log::Printf("[input] mouse acquired %d: %s\n", on ? 1 : 0, SceneState().c_str());
        s_acquires.push_back({on, LoopState(), MusicState()});
        ScriptedInput::SetMouseAcquired(on);
    }
    void Close() override {
        Log::Printf("[input] closed: %s\n", SceneState().c_str());
        ScriptedInput::Close();
    }
};

// A null display window that writes its presentation's end into the log.
class TracedWindow final : public host::DisplayWindow {
  public:
    host::Rect ClientRect() const override { return m_window.ClientRect(); }
    void DesktopSize(int* width, int* height) const override { m_window.DesktopSize(width, height); }
    bool BeginPresentation(int width, int height) override {
        Log::Printf("[display] presentation begun: %s\n", SceneState().c_str());
        return m_window.BeginPresentation(width, height);
    }
    void EndPresentation() override {
        Log::Printf("[display] presentation ended: %s\n", SceneState().c_str());
        m_window.EndPresentation();
    }
    bool SetFullscreen(bool fullscreen) override { return m_window.SetFullscreen(fullscreen); }
    bool IsFullscreen() const override { return m_window.IsFullscreen(); }
    bool Present(const host::Surface& picture, const host::ChangeList* changed) override {
        return m_window.Present(picture, changed);
    }
    bool Repaint() override { return m_window.Repaint(); }
    std::string PresentationName() const override { return m_window.PresentationName(); }
    void ShowSystemCursor(bool show) override { m_window.ShowSystemCursor(show); }
    void SetIcon(const uint32_t* pixels, int width, int height) override {
        m_window.SetIcon(pixels, width, height);
    }

    host::null::NullWindow m_window;
};

bool s_refuseDisplay = false;         // the next window cannot be made
bool s_failNextPresentation = false;  // the next window cannot present
int s_windowsMade = 0;

std::unique_ptr<host::DisplayWindow> MakeWindow(const char*, int, int, bool) {
    if (s_refuseDisplay) return nullptr;
    auto window = std::make_unique<TracedWindow>();
    window->m_window.FailBeginPresentation(s_failNextPresentation);
    s_failNextPresentation = false;
    ++s_windowsMade;
    return window;
}

// The null audio device, with its opening and its end in the log.
class TracedAudio : public host::null::NullAudioDevice {
  public:
    ~TracedAudio() override { Log::Printf("[audio] device released: %s\n", SceneState().c_str()); }
    bool Open(int frequency, host::audio::RenderFunction render) override {
        Log::Printf("[audio] device opened: %s\n", SceneState().c_str());
        return NullAudioDevice::Open(frequency, render);
    }
};
std::unique_ptr<host::audio::AudioDevice> MakeAudio() {
    return std::make_unique<TracedAudio>();
}

void MenuUpdate(int32_t elapsed, FrameInfo*) {
    s_calls.push_back("menu.update");
    s_elapsed.push_back(static_cast<uint32_t>(elapsed));
    ++s_frames;
    if (s_frames == 1) SoundServer::PlaySound("hum", &s_keepHumming);
    if (s_frames == 3) Engine::ChangeLevel("Morvessa", "Level_00_01");
}
void MenuBefore(Surface*) {
    s_calls.push_back("menu.before");
}
void MenuAfter(Surface*) {
    s_calls.push_back("menu.after");
}

// The state of the sounds in the first update after the activation.
host::audio::ChannelState s_loopAfterActivation = host::audio::ChannelState::Stopped;
bool s_musicRestarted = false;
void ChoiceUpdate(int32_t elapsed, FrameInfo*) {
    s_calls.push_back("choice.update");
    ++s_frames;
    MarkScene();
    if (elapsed > 100) {
        s_loopAfterActivation = LoopState();
        s_musicRestarted = SoundServer::CurrentTrack == &SoundServer::Playlist.front() &&
                           SoundServer::CurrentTrack->state == SoundServer::Start;
    }
}
void ChoiceAfter(Surface*) {
    s_calls.push_back("choice.after");
}
void CountFrame(int32_t, FrameInfo*) {
    ++s_frames;
}

// The pages of the runs: the main menu plays the looping hum in its first frame and changes to
// the game choice in its third; the game choice marks the scene in each of its frames.
void WatchPages() {
    Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_00", MenuUpdate);
    Episodes::SetLevelDrawBeforeCallback("Morvessa", "Level_00_00", MenuBefore);
    Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_00_00", MenuAfter);
    Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_01", ChoiceUpdate);
    Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_00_01", ChoiceAfter);
}

// The positions of the lines in the log, each searched after the one before; -1 once one is missing.
std::vector<long> Positions(const std::string& log, const std::vector<std::string>& lines) {
    std::vector<long> out;
    size_t from = 0;
    for (const std::string& line : lines) {
        const size_t at = from == std::string::npos ? from : log.find(line, from);
        out.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
        from = at == std::string::npos ? at : at + 1;
    }
    return out;
}

bool Ascending(const std::vector<long>& positions) {
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] < 0 || (i > 0 && positions[i] <= positions[i - 1])) return false;
    return true;
}

// The episode of the game's page levels: 3 x 6 cells, each level named after its cell; the main
// menu, the game choice, the help and the options show backgrounds of the built run folder, in
// full light.
std::vector<uint8_t> PageEpisode() {
    std::vector<EpisodeFile::LevelSource> levels;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            EpisodeFile::LevelSource level;
            level.column = static_cast<float>(column);
            level.row = static_cast<float>(row);
            if (column == 0 && row < 4) {
                const char* backgrounds[] = {"MainMenu", "GameChoice", "Help", "Options"};
                level.background = backgrounds[row];
                level.ambient = 0xFFFFFF;
            }
            levels.push_back(level);
        }
    return EpisodeFile::Write(3, 6, levels);
}

// The share of the main layer's opaque pixels that the picture shown holds unchanged; 0 when the
// layer is not the picture's size or has no opaque pixel.
double MainLayerShare(const host::null::NullWindow& window) {
    const Bitmap& image = TheRenderer.layers[0].image;
    if (image.width != window.FrameWidth() || image.height != window.FrameHeight()) return 0.0;
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.Pixels32()[static_cast<size_t>(y) * image.width + x];
            if ((pixel & 0xFFFFFF) == (image.colorKey & 0xFFFFFF)) continue;
            ++opaque;
            same += (window.FramePixel(x, y) & 0xFFFFFF) == (pixel & 0xFFFFFF);
        }
    return opaque ? static_cast<double>(same) / opaque : 0.0;
}

// Whether the picture shown is the main layer of the renderer wherever that layer is opaque.
bool ShowsTheMainLayer(const host::null::NullWindow& window) {
    return MainLayerShare(window) == 1.0;
}

// The share of pixels of the picture shown that are not black.
double LitShare(const host::null::NullWindow& window) {
    int lit = 0;
    for (int y = 0; y < window.FrameHeight(); ++y)
        for (int x = 0; x < window.FrameWidth(); ++x) lit += (window.FramePixel(x, y) & 0xFFFFFF) != 0;
    const int all = window.FrameWidth() * window.FrameHeight();
    return all ? static_cast<double>(lit) / all : 0.0;
}

// Which page callbacks each page level of the episode holds, by name; levels without any are left
// out.
struct PageCallbackSet {
    std::string level;
    LevelUpdateCallback update;
    LevelDrawCallback drawAfter;
    LevelDrawCallback drawBefore;
    bool operator==(const PageCallbackSet&) const = default;
};
std::vector<PageCallbackSet> PageCallbacks() {
    std::vector<PageCallbackSet> out;
    Episode* episode = Engine::GetCurrentEpisode();
    if (!episode) return out;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "Level_%02d_%02d", column, row);
            Level* level = episode->FindLevel(name);
            if (!level || (!level->updateCallback && !level->drawAfterCallback && !level->drawBeforeCallback))
                continue;
            out.push_back({name, level->updateCallback, level->drawAfterCallback, level->drawBeforeCallback});
        }
    return out;
}
const std::vector<PageCallbackSet> kPageCallbacks = {
    {"Level_00_00", &MainMenuPage::Update, &MainMenuPage::Draw, nullptr},
    {"Level_01_00", &StartMenuPage::Update, &StartMenuPage::Draw, &GamePage::DrawDestinationMarks},
    {"Level_02_00", &StartMenuPage::Update, &StartMenuPage::Draw, nullptr},
    {"Level_00_01", &GameSelectPage::Update, &GameSelectPage::Draw, nullptr},
    {"Level_00_02", &HelpPage::Update, &HelpPage::Draw, nullptr},
    {"Level_01_02", &PostScorePage::Update, &PostScorePage::Draw, nullptr},
    {"Level_02_02", &HighScorePage::Update, &HighScorePage::Draw, nullptr},
    {"Level_00_03", &OptionsPage::Update, &OptionsPage::Draw, nullptr},
    {"Level_02_03", &HighScorePage::Update, &HighScorePage::Draw, nullptr},
    {"Level_02_04", &HighScorePage::Update, &HighScorePage::Draw, nullptr},
    {"Level_02_05", &HighScorePage::Update, &HighScorePage::Draw, nullptr},
};

// The menu pages in the order of their first items.
std::vector<std::string> MenuPagesInOrder() {
    std::vector<std::string> pages;
    for (const MenuItem& item : Menu::AllItems())
        if (std::find(pages.begin(), pages.end(), item.page) == pages.end()) pages.emplace_back(item.page);
    return pages;
}
const MenuItem* FirstItemOf(const char* page) {
    for (const MenuItem& item : Menu::AllItems())
        if (std::string(item.page) == page) return &item;
    return nullptr;
}

class EntryRun : public testing::Test {
  protected:
    void SetUp() override {
        WriteFile(dir / "Data/Levels/Morvessa.eed", PageEpisode());
        for (const char* name :
             {"lang.dat", "game.dat", "Data/Library/Font/rodazuv.ttf", "Data/Library/Font/Tahoma.ttf"})
            WriteFile(dir / name, ReadFile(kRunFolder / name));
        WriteFile(dir / "Data/Library/Sound/hum.ogg",
                  ReadFile(std::filesystem::path(MORVESSA_TEST_INPUTS) / "ogg_loader/sine_mono_44100.ogg"));
        WriteFile(dir / "Data/Library/Music/tune.it",
                  ReadFile(std::filesystem::path(MORVESSA_TEST_INPUTS) / "module_loader/square_8rows.it"));
        WriteFile(dir / "Data/Library/Animation/probe.ani", std::string(kProbeAnimation));
        testing_support::StartProgramOnTestHost(&window, &input, &MakeAudio, &MakeWindow);
        s_calls.clear();
        s_elapsed.clear();
        s_acquires.clear();
        s_frames = 0;
        s_keepHumming = true;
        s_refuseDisplay = false;
        s_failNextPresentation = false;
        s_windowsMade = 0;
        s_loopAfterActivation = host::audio::ChannelState::Stopped;
        s_musicRestarted = false;
        // The renderer as constructed, with its drawing flags the other way round from what the
        // entry sets, and no animation.
        Animations::Shutdown();
        TheRenderer.Shutdown();
        TheRenderer.bMmxEnable = 0;
        TheRenderer.bRenderSoftwareLightMap = TheRenderer.bLogRenderTime = 0;
        TheRenderer.bRenderLightSources = TheRenderer.bRenderInvisible = TheRenderer.bRenderPoly = 1;
    }
    void TearDown() override {
        // What a test that ends before the exit steps leaves running.
        Animations::Shutdown();
        TheRenderer.Shutdown();
        TheRenderer.bRenderLightSources = TheRenderer.bRenderInvisible = TheRenderer.bRenderPoly = 0;
        Input::ResetForTest();
        Input::Instance = nullptr;
        Episodes::DeleteAll();
        Graphics::Shutdown();
        Libraries::Shutdown();
        SoundServer::EndLoop(&s_keepHumming);
        SoundServer::Shutdown();
        testing_support::ReleaseTestHost();
        Engine::ResetForTest();
        Menu::ResetForTest();
        // Each start-up reads the texts again: none of an earlier one may stand in for them.
        PageTexts::Forget();
        TextTable::Clear();
        Files::ResetForTest();
        Log::ResetForTest();
    }
    const host::SettingsKey::Value* Stored(const char* name) {
        store.Open(kOptionsKeyPath, nullptr);
        return store.Find(name);
    }
    static uint32_t Dword(const host::SettingsKey::Value* value) {
        uint32_t out = 0;
        if (value && value->bytes.size() == 4) std::memcpy(&out, value->bytes.data(), 4);
        return out;
    }
    static TracedWindow* Display() { return static_cast<TracedWindow*>(MainWindow::Display()); }

    TempDir dir;
    testing_support::ScopedWorkingDirectory cwd{dir.path()};
    testing_support::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    host::null::ScopedManualClock clock{5000};
    host::null::NullWindowEvents window;
    TracedInput input;
    host::SettingsKey store;
};

TEST_F(EntryRun, StartUpBringsThePartsUpInOrder) {
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    EXPECT_EQ(window.Title(), "Morvessa");
    EXPECT_TRUE(window.Fullscreen()) << "no stored mode: full screen";
    EXPECT_FALSE(window.CursorVisible());
    ASSERT_NE(Display(), nullptr);
    EXPECT_TRUE(Display()->IsFullscreen());
    EXPECT_EQ(Display()->m_window.IconWidth(), 64) << "the window shows the game's icon";
    EXPECT_EQ(Display()->m_window.IconHeight(), 64);
    EXPECT_TRUE(input.keyboardOpen());
    EXPECT_TRUE(input.mouseExclusive()) << "full screen captures the mouse";
    ASSERT_NE(Engine::GetCurrentLevel(), nullptr);
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), "Level_00_00");
    EXPECT_FALSE(BackgroundLibrary.Objects().empty()) << "the libraries were read from game.dat";
    EXPECT_TRUE(MenuFont.IsLoaded());
    EXPECT_TRUE(TextFont.IsLoaded());
    EXPECT_FALSE(TextTable::Entries().empty());
    // One track per module found: the game pack's own first (packs come first), then the tune
    // written loose here.
    ASSERT_FALSE(SoundServer::Playlist.empty());
    EXPECT_EQ(SoundServer::Playlist.size(), SoundServer::Music.size());
    EXPECT_EQ(SoundServer::Playlist.back().name, "tune");

    // The renderer and the animations come up after the input and before the sound; the layers
    // of the main menu are built when it is entered, with the drawing flags the entry set.
    const std::vector<std::string> startUp = {
        "Graphics::Init( 800,600,32 )",
        "Fullscreen = 1",
        "[display] presentation begun: renderer not set up, 0 surfaces, no light buffer, animations none",
        "Input::Init",
        "[input] keyboard opened: renderer not set up, 0 surfaces, no light buffer, animations none",
        "[audio] device opened: renderer set up, 0 surfaces, no light buffer, animations Probe",
        "Loading scene 0,0",
        "Loading scene 2,5",
        "Change level to 'Level_00_00'",
        "Render time: ",
        "Layer memory size:  1875K",
        "OnSceneChanged time ",
    };
    const std::string startLog = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(startLog, startUp))) << startLog;
    EXPECT_EQ(TheRenderer.bRenderSoftwareLightMap, 1);
    EXPECT_EQ(TheRenderer.bRenderLightSources, 0);
    EXPECT_EQ(TheRenderer.bRenderInvisible, 0);
    EXPECT_EQ(TheRenderer.bRenderPoly, 0);
    ASSERT_TRUE(TheRenderer.layers[0].IsBuilt());
    EXPECT_EQ(TheRenderer.layers[0].scene, Engine::GetCurrentLevel());

    // The high scores were set up after the texts: their default names are the text.
    const char16_t* defaultName = TextTable::Lookup(u"Hiscore_DefaultName");
    ASSERT_NE(defaultName, nullptr);
    EXPECT_EQ(std::u16string(g_highScores.tables[3].entries[4].name),
              std::u16string(defaultName).substr(0, 15));
    // Every page level holds its callbacks, and every menu page was built, in the start-up's
    // order, and measured; the game choice's first item has its own hit box.
    EXPECT_EQ(PageCallbacks(), kPageCallbacks);
    EXPECT_EQ(MenuPagesInOrder(),
              (std::vector<std::string>{"main", "game", "help", "helpStart", "postScores", "hiScores",
                                        "morvessa", "startGame2", "startGame", "inGame", "endGame",
                                        "enterScores", "reversiGame", "option", "try"}));
    for (const MenuItem& item : Menu::AllItems()) {
        if (item.type == MenuItem::kText && item.text && item.text[0]) {
            EXPECT_GT(item.normal.rect.right - item.normal.rect.left, 2) << item.page << " " << item.id;
        }
    }
    const MenuItem* firstGame = FirstItemOf("game");
    ASSERT_NE(firstGame, nullptr);
    EXPECT_EQ(firstGame->normal.rect.left, 45);
    EXPECT_EQ(firstGame->normal.rect.bottom, 546);
}

TEST_F(EntryRun, FramesStartTenMillisecondsApart) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    WatchPages();
    // Print Screen goes down for the second frame, and again 100 ms later.
    input.Add(5005, Key::KeyDown, Engine::kKeyPrintScreen);
    input.Add(5015, Key::KeyUp, Engine::kKeyPrintScreen);
    input.Add(5105, Key::KeyDown, Engine::kKeyPrintScreen);
    input.Add(5115, Key::KeyUp, Engine::kKeyPrintScreen);
    window.Schedule(5200, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));

    ASSERT_GE(s_calls.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(s_calls.begin(), s_calls.begin() + 6),
              (std::vector<std::string>{"menu.update", "menu.before", "menu.after", "menu.update",
                                        "menu.before", "menu.after"}));
    EXPECT_EQ(s_elapsed.front(), 0u);
    EXPECT_EQ(s_elapsed[1], 10u) << "frames start 10 ms apart";
    EXPECT_EQ(s_frames, 20) << "200 ms of frames";
    EXPECT_EQ(Display()->m_window.FrameCount(), 20) << "every frame was presented";
    // The third frame changed the page inside its update: the new page drew in that frame.
    EXPECT_EQ(s_calls[6], "menu.update");
    EXPECT_EQ(s_calls[7], "choice.after");
    EXPECT_EQ(s_calls[8], "choice.update");

    const auto screenshot = ReadFile(dir / "screen0000.jpg");
    EXPECT_GT(screenshot.size(), 100u);
    EXPECT_FALSE(std::filesystem::exists(dir / "screen0001.jpg")) << "the second press came within 500 ms";
}

TEST_F(EntryRun, NoFrameRunsWhileInactiveAndActivationRestoresTheScene) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    WatchPages();
    window.Schedule(5300, Event::FocusLost);
    window.Schedule(5600, Event::FocusGained);
    window.Schedule(5800, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));

    // No frame runs while the application is inactive: 30 frames before, 20 after.
    EXPECT_EQ(s_frames, 30 + 20);
    EXPECT_EQ(Display()->m_window.FrameCount(), 30 + 20) << "every frame was presented";
    EXPECT_EQ(window.MinimiseCount(), 1);
    // The last frame shows the game choice's background, from the layer rebuilt on activation.
    EXPECT_EQ(TheRenderer.layers[0].scene, Engine::GetCurrentLevel());
    EXPECT_TRUE(ShowsTheMainLayer(Display()->m_window));
    EXPECT_GT(LitShare(Display()->m_window), 0.5);

    // Deactivation releases the mouse before the sounds pause; activation acquires it again while
    // they are still paused and stopped, then resumes the loop and restarts the playlist.
    ASSERT_GE(s_acquires.size(), 2u);
    EXPECT_FALSE(s_acquires[0].on);
    EXPECT_EQ(s_acquires[0].loop, host::audio::ChannelState::Playing);
    EXPECT_EQ(s_acquires[0].music, host::audio::ChannelState::Playing);
    EXPECT_TRUE(s_acquires[1].on);
    EXPECT_EQ(s_acquires[1].loop, host::audio::ChannelState::Paused);
    EXPECT_EQ(s_acquires[1].music, host::audio::ChannelState::Stopped);
    EXPECT_EQ(s_loopAfterActivation, host::audio::ChannelState::Playing);
    EXPECT_TRUE(s_musicRestarted);

    // Activation: the renderer's surfaces are released, the animations deleted and read again and
    // the renderer set up again before the mouse is acquired; then the page is entered again and
    // its layers are rebuilt.
    const std::vector<std::string> activation = {
        "[input] mouse acquired 0: renderer not set up, 1 surfaces, light buffer, animations Probe Marker",
        "[input] mouse acquired 1: renderer set up, 0 surfaces, light buffer, animations Probe",
        "Change level to 'Level_00_01'",
        "Layer memory size:  1875K",
        "OnSceneChanged time ",
    };
    const std::string log = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(log, activation))) << log;
}

TEST_F(EntryRun, ExitReleasesInOrderAndSavesTheOptionsAndScores) {
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    WatchPages();
    window.Schedule(5100, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_EQ(exitCode, 0);
    Entry::ExitSteps();

    // Input, then the animations and the renderer, then the display and the sound.
    const std::vector<std::string> exit = {
        "[input] closed: renderer not set up, 1 surfaces, light buffer, animations Probe Marker",
        "[display] presentation ended: renderer not set up, 0 surfaces, no light buffer, animations none",
        "[audio] device released: renderer not set up, 0 surfaces, no light buffer, animations none",
    };
    const std::string log = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(log, exit))) << log;
    EXPECT_TRUE(Episodes::List.empty());
    EXPECT_TRUE(BackgroundLibrary.Objects().empty());
    EXPECT_EQ(Graphics::BackBuffer, nullptr);

    EXPECT_EQ(Dword(Stored("SoundVolume")), 100u);
    EXPECT_EQ(Dword(Stored("MusicVolume")), 100u);
    ASSERT_NE(Stored("fullscreen"), nullptr);
    EXPECT_EQ(Dword(Stored("fullscreen")), 1u);
    store.Open(kScoresKeyPath, nullptr);
    ASSERT_NE(store.Find("data"), nullptr) << "the high scores are saved at exit";
    EXPECT_EQ(store.Find("data")->bytes.size(), HighScores::kStoreBytes);
}

// The exit steps set five option values; the options file is written once, at the end. A folder
// in the file's place makes every write of it fail, and each failed write is logged, so the lines
// count the writes.
TEST_F(EntryRun, TheExitStepsWriteTheOptionsFileOnce) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    const std::filesystem::path options = dir / "config/Talvorin/Morvessa/Options";
    std::filesystem::remove(options);
    std::filesystem::create_directories(options);
    Entry::ExitSteps();
    const std::string log = ReadFile(dir / "Log000.txt");
    int failed = 0;
    for (size_t at = log.find("IniFile: failed to write"); at != std::string::npos;
         at = log.find("IniFile: failed to write", at + 1))
        ++failed;
    EXPECT_EQ(failed, 1) << log;
    EXPECT_NE(log.find(options.string() + ": Is a directory"), std::string::npos) << log;
}

// The options key is opened before the engine starts, so its damage is said once the log is up.
TEST_F(EntryRun, ADamagedOptionsFileMovedAsideIsLogged) {
    WriteFile(dir / "config/Talvorin/Morvessa/Options", std::string("not a settings file\n"));
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    const std::string log = ReadFile(dir / "Log000.txt");
    const std::string line = "damaged settings file " + (dir / "config/Talvorin/Morvessa/Options").string() +
                             " moved aside to " + (dir / "config/Talvorin/Morvessa/Options.damaged").string();
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "said once";
    EXPECT_EQ(ReadFile(dir / "config/Talvorin/Morvessa/Options.damaged"), "not a settings file\n");
}

TEST_F(EntryRun, AFailedModeSwitchKeepsTheModeThatWorked) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    // The options page stores the wanted mode, then asks for the switch.
    Settings.WriteRegistryDword(0, "fullscreen");
    g_videoRestart = true;
    s_failNextPresentation = true;
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_FALSE(g_videoRestart);
    EXPECT_EQ(window.CreateCount(), 2);
    EXPECT_EQ(s_windowsMade, 2);
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(Graphics::BackBuffer, nullptr) << "the display did not come up in the new mode";
    Entry::ExitSteps();
    EXPECT_EQ(Dword(Stored("fullscreen")), 1u);
}

TEST_F(EntryRun, AModeSwitchShowsTheSamePageInTheNewMode) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    Engine::ChangeLevel("Morvessa", "Level_00_03");
    MarkScene();
    Settings.WriteRegistryDword(0, "fullscreen");
    g_videoRestart = true;
    window.Schedule(5100, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_EQ(window.CreateCount(), 2);
    EXPECT_FALSE(window.Fullscreen());
    ASSERT_NE(Display(), nullptr);
    EXPECT_FALSE(Display()->IsFullscreen());
    EXPECT_EQ(Display()->m_window.IconWidth(), 64) << "the new window shows the game's icon too";
    EXPECT_GT(Display()->m_window.FrameCount(), 0) << "the new window shows the frames";
    // The options page, drawn anew: its layer, with the page's texts drawn over a small part.
    const double share = MainLayerShare(Display()->m_window);
    EXPECT_GT(share, 0.8);
    EXPECT_LT(share, 1.0) << "the page's own drawing shows";
    EXPECT_FALSE(input.mouseExclusive()) << "a window leaves the mouse free";
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), "Level_00_03");
    EXPECT_EQ(TheRenderer.layers[0].scene, Engine::GetCurrentLevel());

    // The renderer's surfaces and the animations go before the input and the display; the
    // renderer and the animations come back after the new display and before the input; then
    // the page's layers are rebuilt.
    const std::vector<std::string> modeSwitch = {
        "[input] closed: renderer not set up, 0 surfaces, light buffer, animations none",
        "[display] presentation ended: renderer not set up, 0 surfaces, light buffer, animations none",
        "[display] presentation begun: renderer not set up, 0 surfaces, light buffer, animations none",
        "Input::Init",
        "[input] keyboard opened: renderer set up, 0 surfaces, light buffer, animations Probe",
        "Change level to 'Level_00_03'",
        "Layer memory size:  1875K",
        "OnSceneChanged time ",
    };
    const std::string log = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(log, modeSwitch))) << log;
    Entry::ExitSteps();
    EXPECT_EQ(Dword(Stored("fullscreen")), 0u);
}

// A translated-text file as the data kit writes one: UTF-16LE after a byte-order mark, one
// "key=value" a line.
std::string TextFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (const auto& [key, value] : entries) text += key + "=" + value + "\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += std::string{c, '\0'};
    return bytes;
}

// The main menu's texts, every one but `left`.
std::string MainMenuTexts(const std::string& left = {}) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const char* key : {"Title_Main", "Menu_PlayGame", "Menu_Help", "Menu_Options", "Menu_HiScores",
                            "Menu_Exit", "Menu_Title"})
        if (key != left) entries.emplace_back(key, std::string("Text of ") + key);
    return TextFile(entries);
}

// The message boxes shown, as "title|text".
std::vector<std::string> s_boxes;
void ShownBox(const std::string& title, const std::string& text) {
    s_boxes.push_back(title + "|" + text);
}

TEST_F(EntryRun, StartUpEndsWithAReasonForMissingDataOrDevices) {
    // What the renderer and the animations hold when start-up ends tells how far it came: the
    // renderer is set up before the libraries are read, the animations after.
    constexpr const char* kNothing = "renderer not set up, 0 surfaces, no light buffer, animations none";
    constexpr const char* kRendererOnly = "renderer set up, 0 surfaces, no light buffer, animations none";
    constexpr const char* kBoth = "renderer set up, 0 surfaces, no light buffer, animations Probe";
    constexpr const char* kNoTexts =
        "the translated texts (lang.dat missing or damaged: no text 'Title_Main')";
    // Every start-up that cannot go on ends with a code that is not success. The log holds the
    // details; the player is told in one line on standard error (the message box's text), naming
    // what failed and where the log is.
    enum class Damage {
        None,
        Removed,
        Garbled,         // its bytes become garbage
        CutAfterHeader,  // a pack cut after its 256-byte header
        // lang.dat removed, and the main menu's texts but "Menu_Exit" written in a loose file
        LooseTextsWithoutExit,
    };
    struct Case {
        const char* file;  // the file damaged, or null
        Damage damage;
        bool refuseDisplay;
        const char* detail;  // a line of the log
        const char* what;    // what the player is told failed
        const char* state;   // SceneState() afterwards
    };
    const Case cases[] = {
        {"Data/Library/Font/rodazuv.ttf", Damage::Removed, false,
         "FontRenderer::Load( Data\\Library\\Font\\rodazuv.ttf ). File not found",
         "the font Data\\Library\\Font\\rodazuv.ttf (FontRenderer::Load)", kBoth},
        {"Data/Library/Font/Tahoma.ttf", Damage::Removed, false,
         "FontRenderer::Load( Data\\Library\\Font\\Tahoma.ttf ). File not found",
         "the font Data\\Library\\Font\\Tahoma.ttf (FontRenderer::Load)", kBoth},
        {"Data/Library/Font/Tahoma.ttf", Damage::Garbled, false,
         "FontRenderer::Load( Data\\Library\\Font\\Tahoma.ttf ). Not a font file",
         "the font Data\\Library\\Font\\Tahoma.ttf (FontRenderer::Load)", kBoth},
        {"Data/Levels/Morvessa.eed", Damage::Removed, false,
         "Episode::Load( Data\\Levels\\Morvessa.eed ). File not found",
         "episode Data\\Levels\\Morvessa.eed missing", kBoth},
        {"game.dat", Damage::Removed, false, "Library: failed to open 'Data\\Library\\Element\\library.ini'",
         "the object libraries (Libraries::Init)", kRendererOnly},
        {nullptr, Damage::None, true, "Error: DirectDrawCreateEx-> DDERR_NODIRECTDRAWHW",
         "the display did not come up (Graphics::Init)", kNothing},
        // Without the translated texts the main menu would show nothing to choose.
        {"lang.dat", Damage::Removed, false, "Start-up failed: the translated texts", kNoTexts, kBoth},
        {"lang.dat", Damage::Garbled, false, "Damaged pack", kNoTexts, kBoth},
        {"lang.dat", Damage::CutAfterHeader, false, "Damaged pack", kNoTexts, kBoth},
        {"lang.dat", Damage::LooseTextsWithoutExit, false, "Start-up failed: the translated texts",
         "the translated texts (lang.dat missing or damaged: no text 'Menu_Exit')", kBoth},
    };
    testing_support::ScopedEnv echo("MORVESSA_LOG", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        switch (c.damage) {
            case Damage::None:
                break;
            case Damage::Removed:
                std::filesystem::remove(dir / c.file);
                break;
            case Damage::Garbled:
                WriteFile(dir / c.file, std::string(4096, '\x5a'));
                break;
            case Damage::CutAfterHeader:
                std::filesystem::resize_file(dir / c.file, 256);
                break;
            case Damage::LooseTextsWithoutExit:
                std::filesystem::remove(dir / c.file);
                WriteFile(dir / "Data/Library/text/menu.txt", MainMenuTexts("Menu_Exit"));
                break;
        }
        s_refuseDisplay = c.refuseDisplay;
        host::ForgetCachedListings();
        int exitCode = 99;
        s_boxes.clear();
        host::SetMessageBoxHandler(&ShownBox);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Entry::StartUp(&s_instance, 1, &exitCode));
        const std::string stderrText = testing::internal::GetCapturedStderr();
        host::SetMessageBoxHandler(nullptr);
        EXPECT_EQ(exitCode, -1);
        EXPECT_EQ(SceneState(), c.state);
        const std::string log = ReadFile(dir / "Log000.txt");
        EXPECT_NE(log.find(c.detail), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("Start-up failed: ") + c.what + "\r\n"), std::string::npos) << log;
        EXPECT_EQ(Log::FilePath(), (std::filesystem::canonical(dir.path()) / "Log000.txt").string());
        EXPECT_EQ(stderrText, std::string("Morvessa cannot start: ") + c.what +
                                  ". The log has the details: " + Log::FilePath() + "\n");
        // The box says the same, its title standing above (a window manager shows it).
        EXPECT_EQ(
            s_boxes,
            (std::vector<std::string>{"Morvessa cannot start|Morvessa cannot start: " + std::string(c.what) +
                                      ".\nThe log has the details: " + Log::FilePath()}));
        std::filesystem::remove(dir / "Log000.txt");
    }
}

// Loose text files count as lang.dat's entries do: with the main menu's texts among them, a
// start-up without lang.dat goes on.
TEST_F(EntryRun, LooseTextsStandInForTheTextPack) {
    std::filesystem::remove(dir / "lang.dat");
    WriteFile(dir / "Data/Library/text/menu.txt", MainMenuTexts());
    host::ForgetCachedListings();
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    ASSERT_NE(Engine::GetCurrentLevel(), nullptr);
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), "Level_00_00");
    EXPECT_EQ(ReadFile(dir / "Log000.txt").find("Start-up failed"), std::string::npos);
}

TEST_F(EntryRun, NoFrameRunsWhileTheWindowIsMinimised) {
    int exitCode = 0;
    Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
    Settings.WriteRegistryDword(0, "fullscreen");
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_00", CountFrame);
    window.Schedule(5100, Event::Minimise);
    window.Schedule(5500, Event::Restore);
    window.Schedule(5600, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_TRUE(window.CursorVisible()) << "a window shows the arrow";
    EXPECT_EQ(s_frames, 10 + 10);
}

}  // namespace
