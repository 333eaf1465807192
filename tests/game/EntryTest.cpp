#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "game/WinMain.h"
#include "host/Files.h"
#include "host/SettingsStore.h"
#include "host/Window.h"
#include "host/null/ManualClock.h"
#include "host/null/NullWindowEvents.h"
#include "platform/IniFile.h"
#include "platform/Log.h"

namespace {

using Event = host::NullWindowEvents::Event;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::vector<std::string> s_calls;
std::vector<uint32_t> s_elapsed;
int s_frames = 0;

void MenuUpdate(uint32_t elapsed, FrameInfo*) {
    s_calls.push_back("menu.update");
    s_elapsed.push_back(elapsed);
    ++s_frames;
    // The first frame presses Print Screen for the next one, and once more 100 ms later.
    if (s_frames == 1 || s_frames == 11) Pending::Input::PressKeyForTest(Engine::kKeyPrintScreen);
    if (s_frames == 3) Engine::ChangeLevel("Morvessa", "Level_00_01");
}
void MenuBefore(Pending::Surface*) { s_calls.push_back("menu.before"); }
void MenuAfter(Pending::Surface*) { s_calls.push_back("menu.after"); }
void ChoiceUpdate(uint32_t, FrameInfo*) {
    s_calls.push_back("choice.update");
    ++s_frames;
    if (s_frames == 11) Pending::Input::PressKeyForTest(Engine::kKeyPrintScreen);
}
void ChoiceAfter(Pending::Surface*) { s_calls.push_back("choice.after"); }
void CountFrame(uint32_t, FrameInfo*) { ++s_frames; }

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

class EntryRun : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "Data/Levels/Morvessa.eed", "episode");
        WriteFile(dir / "Data/Library/Font/rodazuv.ttf", "font");
        WriteFile(dir / "Data/Library/Font/Tahoma.ttf", "font");
        Log::ResetForTest();
        Engine::ResetForTest();
        Entry::ResetForTest();
        host::ResetWindowSystemForTest();
        host::SetWindowBackend(&window);
        s_calls.clear();
        s_elapsed.clear();
        s_frames = 0;
    }
    void TearDown() override {
        Pending::Episodes::DeleteAll();
        Pending::Graphics::Shutdown();
        host::ResetWindowSystemForTest();
        host::SetWindowBackend(nullptr);
        Engine::ResetForTest();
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

    TempDir dir;
    testing_support::ScopedWorkingDirectory cwd {dir.path()};
    testing_support::ScopedEnv config {"XDG_CONFIG_HOME", (dir / "config").string()};
    host::ScopedManualClock clock {5000};
    host::NullWindowEvents window;
    host::SettingsKey store;
};

TEST_F(EntryRun, RunsStartUpFramesFocusChangesAndExit) {
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(nullptr, 1, &exitCode));
    EXPECT_EQ(window.Title(), "Morvessa");
    EXPECT_TRUE(window.Fullscreen()) << "no stored mode: full screen";
    EXPECT_FALSE(window.CursorVisible());
    ASSERT_NE(Engine::GetCurrentLevel(), nullptr);
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(), "Level_00_00");

    const std::string startLog = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(
        startLog, {"(pending) Graphics::Init", "(pending) Input::Init", "(pending) Renderer::Init",
                   "(pending) Libraries::Init", "(pending) Animations::LoadAll", "(pending) SoundServer::Init",
                   "(pending) HighScores::Init", "(pending) FontRenderer::Load MenuFont",
                   "(pending) FontRenderer::Load TextFont", "(pending) Episodes::Load", "(pending) Menu page main",
                   "(pending) Menu page game", "(pending) Menu page reversiGame", "(pending) Menu::Layout",
                   "Change level to 'Level_00_00'"})))
        << startLog;

    Pending::Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_00", MenuUpdate);
    Pending::Episodes::SetLevelDrawBeforeCallback("Morvessa", "Level_00_00", MenuBefore);
    Pending::Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_00_00", MenuAfter);
    Pending::Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_01", ChoiceUpdate);
    Pending::Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_00_01", ChoiceAfter);
    window.Schedule(5300, Event::FocusLost);
    window.Schedule(5600, Event::FocusGained);
    window.Schedule(5800, Event::Close);

    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_EQ(exitCode, 0);
    Entry::ExitSteps();

    ASSERT_GE(s_calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(s_calls.begin(), s_calls.begin() + 6),
              (std::vector<std::string> {"menu.update", "menu.before", "menu.after", "menu.update", "menu.before",
                                         "menu.after"}));
    EXPECT_EQ(s_elapsed.front(), 0u);
    EXPECT_EQ(s_elapsed[1], 10u) << "frames start 10 ms apart";
    // The third frame changed the page inside its update: the new page drew in that frame.
    EXPECT_EQ(s_calls[6], "menu.update");
    EXPECT_EQ(s_calls[7], "choice.after");
    EXPECT_EQ(s_calls[8], "choice.update");

    // No frame runs while the application is inactive: 30 frames before, 20 after.
    EXPECT_EQ(s_frames, 30 + 20);
    EXPECT_EQ(window.MinimiseCount(), 1);

    const auto screenshot = ReadFile(dir / "screen0000.jpg");
    EXPECT_GT(screenshot.size(), 100u);
    EXPECT_FALSE(std::filesystem::exists(dir / "screen0001.jpg")) << "the second press came within 500 ms";

    const std::string log = ReadFile(dir / "Log000.txt");
    EXPECT_TRUE(Ascending(Positions(
        log, {"(pending) Input::SetAcquired(false)", "(pending) SoundServer::PauseAllSounds",
              "(pending) SoundServer::StopMusic", "(pending) Renderer::ReleaseAllSurfaces",
              "(pending) Input::SetAcquired(true)", "Change level to 'Level_00_01'",
              "(pending) SoundServer::ResumeAllSounds", "(pending) SoundServer::RestartMusic",
              "(pending) HighScores::Save", "(pending) Input::Shutdown", "(pending) Animations::Shutdown",
              "(pending) Renderer::Shutdown", "(pending) Episodes::DeleteAll", "(pending) Graphics::Shutdown",
              "(pending) Libraries::Shutdown", "(pending) SoundServer::Shutdown"})))
        << log;

    EXPECT_EQ(Dword(Stored("SoundVolume")), 100u);
    EXPECT_EQ(Dword(Stored("MusicVolume")), 100u);
    ASSERT_NE(Stored("fullscreen"), nullptr);
    EXPECT_EQ(Dword(Stored("fullscreen")), 1u);
    EXPECT_TRUE(g_quit);
}

TEST_F(EntryRun, AFailedModeSwitchKeepsTheModeThatWorked) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(nullptr, 1, &exitCode));
    // The options page stores the wanted mode, then asks for the switch.
    Settings.WriteRegistryDword(0, "fullscreen");
    g_videoRestart = true;
    Pending::Graphics::FailNextInitForTest();
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_FALSE(g_videoRestart);
    EXPECT_EQ(window.CreateCount(), 2);
    EXPECT_FALSE(window.Fullscreen());
    Entry::ExitSteps();
    EXPECT_EQ(Dword(Stored("fullscreen")), 1u);
}

TEST_F(EntryRun, AModeSwitchShowsTheSamePageInTheNewMode) {
    int exitCode = 0;
    ASSERT_TRUE(Entry::StartUp(nullptr, 1, &exitCode));
    Engine::ChangeLevel("Morvessa", "Level_00_03");
    Settings.WriteRegistryDword(0, "fullscreen");
    g_videoRestart = true;
    window.Schedule(5100, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_EQ(window.CreateCount(), 2);
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(), "Level_00_03");
    Entry::ExitSteps();
    EXPECT_EQ(Dword(Stored("fullscreen")), 0u);
}

TEST_F(EntryRun, StartUpEndsWithAReasonForMissingData) {
    struct Case {
        const char* removed;
        const char* reason;
    };
    const Case cases[] = {
        {"Data/Library/Font/rodazuv.ttf", "Start-up failed: font Data\\Library\\Font\\rodazuv.ttf missing"},
        {"Data/Library/Font/Tahoma.ttf", "Start-up failed: font Data\\Library\\Font\\Tahoma.ttf missing"},
        {"Data/Levels/Morvessa.eed", "Start-up failed: episode Data\\Levels\\Morvessa.eed missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        TearDown();
        SetUp();
        std::filesystem::remove(dir / c.removed);
        host::ForgetCachedListings();
        int exitCode = 0;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Entry::StartUp(nullptr, 1, &exitCode));
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, -1);
        EXPECT_NE(stderrText.find(c.reason), std::string::npos);
        EXPECT_NE(ReadFile(dir / "Log000.txt").find(c.reason), std::string::npos);
        std::filesystem::remove(dir / "Log000.txt");
        WriteFile(dir / c.removed, "back");
    }
}

TEST_F(EntryRun, NoFrameRunsWhileTheWindowIsMinimised) {
    int exitCode = 0;
    Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
    Settings.WriteRegistryDword(0, "fullscreen");
    ASSERT_TRUE(Entry::StartUp(nullptr, 1, &exitCode));
    Pending::Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_00", CountFrame);
    window.Schedule(5100, Event::Minimise);
    window.Schedule(5500, Event::Restore);
    window.Schedule(5600, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_TRUE(window.CursorVisible()) << "a window shows the arrow";
    EXPECT_EQ(s_frames, 10 + 10);
}

}  // namespace
