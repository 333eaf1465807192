#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EpisodeFile.h"
#include "host/Input.h"
#include "host/Window.h"
#include "host/null/ManualClock.h"
#include "host/null/NullWindow.h"
#include "host/null/ScriptedInput.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using Key = host::null::ScriptedInput::Kind;

std::vector<std::string> s_calls;
std::vector<uint32_t> s_elapsed;
std::vector<std::string> s_infoLevels;
const char* s_changeTo = nullptr;

void UpdateA(int32_t elapsed, FrameInfo* info) {
    s_calls.push_back("A.update");
    s_elapsed.push_back(static_cast<uint32_t>(elapsed));
    s_infoLevels.push_back(info->level ? info->level->GetName(false) : "");
    EXPECT_FLOAT_EQ(info->elapsedSeconds, static_cast<float>(elapsed) * 0.001f);
    if (s_changeTo) Engine::ChangeLevel("morvessa", s_changeTo);
}
void BeforeA(Surface*) {
    s_calls.push_back("A.before");
}
void AfterA(Surface*) {
    s_calls.push_back("A.after");
}
void BeforeB(Surface*) {
    s_calls.push_back("B.before");
}
void AfterB(Surface*) {
    s_calls.push_back("B.after");
}

// An episode of 3 x 6 cells with the two levels the tests visit, named after their cells.
std::vector<uint8_t> SmallEpisode() {
    EpisodeFile::LevelSource menu;
    EpisodeFile::LevelSource start;
    start.column = 1;
    return EpisodeFile::Write(3, 6, {menu, start});
}

// The program instance that lets Input::Init make its devices.
char s_instance = 0;

// The width and height in a JPEG's frame header, or 0 x 0.
std::pair<int, int> JpegSize(const std::string& bytes) {
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
        if (at(i) == 0xFF && (at(i + 1) == 0xC0 || at(i + 1) == 0xC2))
            return {at(i + 7) << 8 | at(i + 8), at(i + 5) << 8 | at(i + 6)};
    }
    return {0, 0};
}

class EngineFrame : public testing::Test {
  protected:
    void SetUp() override {
        WriteFile(dir / "Data/Levels/Morvessa.eed", SmallEpisode());
        Log::ResetForTest();
        Engine::ResetForTest();
        Engine::StartUp(nullptr);
        // The display and the renderer come up before the first page is entered, as in the program.
        ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &window));
        ASSERT_TRUE(TheRenderer.Init(800, 600, Settings));
        ASSERT_TRUE(Engine::OpenEpisode("Data\\Levels\\Morvessa.eed"));
        Engine::ChangeLevel("Morvessa", "Level_00_00");
        Episodes::SetLevelUpdateCallback("Morvessa", "Level_00_00", UpdateA);
        Episodes::SetLevelDrawBeforeCallback("Morvessa", "Level_00_00", BeforeA);
        Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_00_00", AfterA);
        Episodes::SetLevelDrawBeforeCallback("Morvessa", "Level_01_00", BeforeB);
        Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_01_00", AfterB);
        host::SetInputDevice(&input);
        Input::Instance = &s_instance;
        ASSERT_TRUE(Input::Init(false));
        s_calls.clear();
        s_elapsed.clear();
        s_infoLevels.clear();
        s_changeTo = nullptr;
    }
    void TearDown() override {
        Input::ResetForTest();
        Input::Instance = nullptr;
        host::SetInputDevice(nullptr);
        Animations::Shutdown();
        TheRenderer.Shutdown();
        Graphics::Shutdown();
        Episodes::DeleteAll();
        Engine::ResetForTest();
        Files::ResetForTest();
        Log::ResetForTest();
    }

    TempDir dir;
    testing_support::ScopedWorkingDirectory cwd{dir.path()};
    host::null::ScopedManualClock clock{0xFFFFFF00u};
    host::null::NullWindow window;
    host::null::ScriptedInput input;
};

TEST_F(EngineFrame, CallsTheCallbacksInOrderWithElapsedTimeZeroFirst) {
    ASSERT_TRUE(Engine::Frame());
    clock->Advance(16);
    ASSERT_TRUE(Engine::Frame());
    clock->Advance(0x120);  // across the wrap of the 32-bit clock
    ASSERT_TRUE(Engine::Frame());
    EXPECT_EQ(s_elapsed, (std::vector<uint32_t>{0, 16, 0x120}));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"A.update", "A.before", "A.after", "A.update", "A.before",
                                                 "A.after", "A.update", "A.before", "A.after"}));
}

TEST_F(EngineFrame, ALevelChangeInTheUpdateDrawsTheNewLevelInTheSameFrame) {
    s_changeTo = "Level_01_00";
    ASSERT_TRUE(Engine::Frame());
    EXPECT_EQ(s_calls, (std::vector<std::string>{"A.update", "B.before", "B.after"}));
    EXPECT_EQ(s_infoLevels, (std::vector<std::string>{"Level_00_00"}))
        << "the frame's info names the old level";
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), "Level_01_00");
}

TEST_F(EngineFrame, AnUnknownLevelKeepsTheCurrentOneAndTheChangeIsLogged) {
    EXPECT_TRUE(Engine::ChangeLevel("Morvessa", "Level_09_09"));
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), "Level_00_00");
    const std::string log = ReadFile(dir / "Log000.txt");
    EXPECT_NE(log.find("====================================\r\nChange level to 'Level_09_09'...\r\n"),
              std::string::npos);
}

TEST_F(EngineFrame, EachFramePresentsTheBackBuffer) {
    ASSERT_TRUE(Engine::Frame());
    ASSERT_TRUE(Engine::Frame());
    EXPECT_EQ(window.FrameCount(), 2);
    EXPECT_EQ(window.FrameWidth(), 800);
    EXPECT_EQ(window.FrameHeight(), 600);
}

TEST_F(EngineFrame, WithoutABackBufferTheFrameStopsAfterTheUpdate) {
    Graphics::Shutdown();
    EXPECT_FALSE(Engine::Frame());
    EXPECT_EQ(s_calls, (std::vector<std::string>{"A.update"}));
    clock->Advance(20);
    EXPECT_FALSE(Engine::Frame());
    EXPECT_EQ(s_elapsed.back(), 20u) << "the frame time was stored all the same";
}

TEST_F(EngineFrame, PrintScreenSavesAtMostOneScreenshotPer500Ms) {
    struct Step {
        uint32_t advance;
        bool press;              // Print Screen goes down for this frame and up for the next
        const char* expectFile;  // saved in this frame, or null
    };
    const Step steps[] = {
        {0, true, "screen0000.jpg"},
        {100, true, nullptr},  // within 500 ms of the last one
        {300, false, nullptr},
        {501, true, "screen0001.jpg"},
    };
    int saved = 0;
    for (const Step& step : steps) {
        clock->Advance(step.advance);
        if (step.press) input.Add(clock->Milliseconds(), Key::KeyDown, Engine::kKeyPrintScreen);
        ASSERT_TRUE(Engine::Frame());
        EXPECT_EQ(Input::KeyPressed[Engine::kKeyPrintScreen] != 0, step.press);
        if (step.expectFile) {
            ++saved;
            const std::string bytes = ReadFile(dir / step.expectFile);
            EXPECT_EQ(JpegSize(bytes), (std::pair{800, 600})) << step.expectFile;
        }
        if (step.press) {
            // A frame with the key up, so the next press is a new one.
            clock->Advance(1);
            input.Add(clock->Milliseconds(), Key::KeyUp, Engine::kKeyPrintScreen);
            ASSERT_TRUE(Engine::Frame());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "screen0002.jpg"));
    EXPECT_EQ(saved, 2);
}

TEST_F(EngineFrame, HoldingPrintScreenSavesOneScreenshot) {
    input.Add(clock->Milliseconds(), Key::KeyDown, Engine::kKeyPrintScreen);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Engine::Frame());
        clock->Advance(600);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "screen0000.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "screen0001.jpg"));
}

// The numbers count from 0 in every run, and a name that is already taken, by a file or anything
// else, is passed over: no screenshot ever replaces one of an earlier run.
TEST_F(EngineFrame, ScreenshotsPassOverNamesAlreadyTaken) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool ownFolder;  // the pictures folder of the user's own, else the working directory
    };
    for (const Case c : {Case{"working directory", false}, Case{"pictures folder", true}}) {
        SCOPED_TRACE(c.what);
        const fs::path folder = c.ownFolder ? dir / "Pictures" : dir.path();
        fs::create_directories(folder);
        WriteFile(folder / "screen0000.jpg", "earlier 0");
        WriteFile(folder / "screen0002.jpg", "earlier 2");
        fs::create_symlink(dir / "nowhere.jpg", folder / "screen0003.jpg");
        Engine::ResetForTest();
        Engine::Output = {!c.ownFolder, "", c.ownFolder ? folder.string() + "/" : ""};
        for (const char* expected : {"screen0001.jpg", "screen0004.jpg"}) {
            clock->Advance(1000);
            input.Add(clock->Milliseconds(), Key::KeyDown, Engine::kKeyPrintScreen);
            ASSERT_TRUE(Engine::Frame());
            EXPECT_EQ(JpegSize(ReadFile(folder / expected)), (std::pair{800, 600})) << expected;
            clock->Advance(1);
            input.Add(clock->Milliseconds(), Key::KeyUp, Engine::kKeyPrintScreen);
            ASSERT_TRUE(Engine::Frame());
        }
        // (Compared as truth values: a failure does not print a whole picture.)
        EXPECT_TRUE(ReadFile(folder / "screen0000.jpg") == "earlier 0");
        EXPECT_TRUE(ReadFile(folder / "screen0002.jpg") == "earlier 2");
        EXPECT_TRUE(fs::is_symlink(folder / "screen0003.jpg"));
        EXPECT_FALSE(fs::exists(dir / "nowhere.jpg"));
        EXPECT_FALSE(fs::exists(folder / "screen0005.jpg"));
        for (const char* name :
             {"screen0000.jpg", "screen0001.jpg", "screen0002.jpg", "screen0003.jpg", "screen0004.jpg"})
            fs::remove(folder / name);
    }
}

// Folders of the user's own take the log and the screenshots, made when first written to; the
// working directory gets neither.
TEST_F(EngineFrame, OutputFoldersTakeTheLogAndTheScreenshots) {
    const std::filesystem::path state = dir / "home/state/morvessa";
    const std::filesystem::path pictures = dir / "home/Pictures/Morvessa";
    std::filesystem::remove(dir / "Log000.txt");
    Log::ResetForTest();
    Engine::Output = {false, state.string() + "/", pictures.string() + "/"};
    ASSERT_TRUE(Engine::StartUp(nullptr));
    input.Add(clock->Milliseconds(), Key::KeyDown, Engine::kKeyPrintScreen);
    ASSERT_TRUE(Engine::Frame());
    EXPECT_NE(ReadFile(state / "Log000.txt").find("Working directory: " + Engine::BaseDirectory),
              std::string::npos);
    EXPECT_EQ(JpegSize(ReadFile(pictures / "screen0000.jpg")), (std::pair{800, 600}));
    EXPECT_FALSE(std::filesystem::exists(dir / "Log000.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "screen0000.jpg"));
}

TEST_F(EngineFrame, WithoutOutputFoldersNothingIsWritten) {
    std::filesystem::remove(dir / "Log000.txt");
    Log::ResetForTest();
    Engine::Output = {false, "", ""};
    ASSERT_TRUE(Engine::StartUp(nullptr));
    input.Add(clock->Milliseconds(), Key::KeyDown, Engine::kKeyPrintScreen);
    ASSERT_TRUE(Engine::Frame());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only Data";
}

TEST_F(EngineFrame, ShutdownLetsGoOfInputAnimationsRendererEpisodesAndDisplay) {
    ASSERT_TRUE(Engine::Frame());
    Animations::GetOrCreate("Probe");
    ASSERT_NE(TheRenderer.CreateSurface("probe", 8, 8), nullptr);
    ASSERT_NE(TheRenderer.lightBuffer, nullptr) << "entering the level built its layers";
    ASSERT_TRUE(TheRenderer.layers[0].IsBuilt());
    Engine::Shutdown();
    EXPECT_FALSE(input.keyboardOpen());
    EXPECT_FALSE(input.mouseOpen());
    EXPECT_TRUE(Animations::List.empty());
    EXPECT_TRUE(TheRenderer.surfaces.Entries().empty());
    EXPECT_EQ(TheRenderer.lightBuffer, nullptr);
    EXPECT_TRUE(Episodes::List.empty());
    EXPECT_EQ(Engine::GetCurrentLevel(), nullptr);
    EXPECT_EQ(Graphics::BackBuffer, nullptr);
    EXPECT_FALSE(window.IsPresenting());
}

TEST(Engine, WithoutAnEpisodeNoCallbackRunsAndTheFrameStillDraws) {
    host::null::ScopedManualClock clock(50);
    Engine::ResetForTest();
    EXPECT_EQ(Engine::GetCurrentLevel(), nullptr);
    host::null::NullWindow window;
    ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &window));
    EXPECT_TRUE(Engine::Frame());
    EXPECT_EQ(window.FrameCount(), 1);
    Graphics::Shutdown();
}

TEST(Engine, TimerTicksArriveThroughTheMessageQueue) {
    host::ResetWindowSystemForTest();
    host::null::ScopedManualClock clock(1000);
    Engine::ResetForTest();
    ASSERT_TRUE(Engine::StartTimer());
    host::Message message;
    for (int i = 0; i < 3; ++i) {
        host::WaitMessage();
        ASSERT_TRUE(host::GetMessage(&message));
        host::DispatchMessage(message);
    }
    EXPECT_EQ(Engine::TimerTicks(), 30);
    Engine::StopTimer();
    host::ResetWindowSystemForTest();
}

TEST(Engine, RateCountsCallsPerSecond) {
    host::null::ScopedManualClock clock(2000);
    Engine::ResetForTest();
    EXPECT_NEAR(Engine::GetFps(), 0.5f, 1e-4f);  // the first call measures against time 0
    clock->Set(2500);
    EXPECT_NEAR(Engine::GetFps(), 0.5f, 1e-4f);
    clock->Set(3000);  // exactly one second: not yet a new measurement
    EXPECT_NEAR(Engine::GetFps(), 0.5f, 1e-4f);
    clock->Set(3001);
    EXPECT_NEAR(Engine::GetFps(), 3.0f / 1.001f, 1e-3f);
}

// The menu pages' runner asks for the rate each time it is drawn and is hidden for good below
// 80 calls a second: a trip to pages that do not draw it must not read as a slow machine.
TEST(Engine, RateIsOfCallsOneAfterAnotherNotAcrossAPause) {
    host::null::ScopedManualClock clock(5000);
    Engine::ResetForTest();
    const auto callsAt = [&](uint32_t from, uint32_t to, uint32_t every) {
        float rate = 0;
        for (uint32_t now = from; now <= to; now += every) {
            clock->Set(now);
            rate = Engine::GetFps();
        }
        return rate;
    };
    EXPECT_NEAR(callsAt(5000, 7000, 10), 100.0f, 1.0f);
    // Thirty seconds elsewhere: the first call after it keeps the last rate, and the calls from
    // then on are measured on their own.
    EXPECT_NEAR(callsAt(37000, 37000, 10), 100.0f, 1.0f);
    EXPECT_NEAR(callsAt(37010, 38500, 10), 100.0f, 1.0f);
    // A second without a call is no pause yet: it is measured, and so are calls that come slower.
    EXPECT_LT(callsAt(39500, 39500, 10), 80.0f);
    EXPECT_NEAR(callsAt(39520, 42000, 20), 50.0f, 1.0f);
}

}  // namespace
