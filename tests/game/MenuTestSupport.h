#pragma once
// A headless scene for the menu pages: a temporary run folder with an episode, the DejaVu font as
// both game fonts, a small text table, scripted input on a manual clock, a back buffer, and the
// log collected. Each frame advances the clock by 10 ms, polls input and runs one page's update
// and draw, as the engine's frame does.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "engine/render/Renderer.h"
#include "game/GameEpisode.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuRunner.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "host/Files.h"
#include "host/Input.h"
#include "host/null/ManualClock.h"
#include "host/null/ScriptedInput.h"
#include "platform/Files.h"
#include "platform/FontRenderer.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

namespace menu_test {

// The episode of the run folder, opened through the engine (MenuTestEngine.cpp).
void WriteTestEpisode(const std::filesystem::path& path);
bool OpenTestEpisode();
void ResetEngineClockAndMeter();
void CloseTestEpisode();

inline constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Kind = host::null::ScriptedInput::Kind;

// UTF-16LE with a byte-order mark, one "key=value" line per entry.
inline std::string TextFile(const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    std::u16string text = u"\xFEFF";
    for (const auto& [key, value] : entries) text += key + u"=" + value + u"\r\n";
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The number of named surfaces that the renderer holds.
inline int RendererSurfaceCount() {
    return static_cast<int>(TheRenderer.surfaces.Entries().size());
}

inline int CountLog(const std::string& text) {
    return testing_support::LogCapture::Count(text);
}

class MenuScene : public testing::Test {
  protected:
    using Texts = std::vector<std::pair<std::u16string, std::u16string>>;

    static Texts DefaultTexts() {
        return {{u"Menu_PlayGame", u"Play"},
                {u"Menu_Help", u"Help"},
                {u"Menu_Options", u"Options"},
                {u"Menu_HiScores", u"High scores"},
                {u"Menu_Exit", u"Exit"},
                {u"Menu_Game1", u"Lines"},
                {u"Menu_Game2", u"Squares"},
                {u"Menu_Game3", u"Groups"},
                {u"Menu_Game4", u"Flip"},
                {u"Menu_Back", u"Back"},
                {u"Menu_Prev", u"Prev"},
                {u"Menu_Next", u"Next"},
                {u"Menu_MainMenu", u"Main menu"},
                {u"Menu_On", u"On"},
                {u"Menu_Off", u"Off"},
                {u"Menu_SaveExit", u"Save and exit"},
                {u"Menu_Submit", u"Submit"},
                {u"Hiscore_DefaultName", u"Nobody yet"},
                {u"Title_Main", u"Morvessa"},
                {u"Menu_Title", u"four games"},
                {u"Version", u"1.0"},
                {u"Help_Descr1", u"Read this"}};
    }

    void SetUp() override {
        Files::ResetForTest();
        host::ForgetCachedListings();
        std::filesystem::create_directories(m_dir / "Data/Library/Font");
        std::filesystem::copy_file(kDejaVu, m_dir / "Data/Library/Font/Tahoma.ttf");
        std::filesystem::copy_file(kDejaVu, m_dir / "Data/Library/Font/rodazuv.ttf");
        WriteTestEpisode(m_dir / "Data/Levels/Morvessa.eed");
        testing_support::WriteFile(m_dir / "Data/Library/text/english.txt", TextFile(TextsForTest()));
        Files::MountPack("lang.dat", "", 3);
        TextTable::Clear();
        PageTexts::Forget();
        ASSERT_TRUE(TextTable::LoadFile("Data\\Library\\text\\english.txt"));
        ASSERT_TRUE(MenuFont.Load("Data\\Library\\Font\\rodazuv.ttf"));
        ASSERT_TRUE(TextFont.Load("Data\\Library\\Font\\Tahoma.ttf"));
        ASSERT_TRUE(OpenTestEpisode());
        GameEpisode::ChangeLevel("Level_00_00");

        Graphics::Width = 800;
        Graphics::Height = 600;
        Graphics::Fullscreen = 1;  // the mouse position is the sum of the scripted motion
        Input::ResetForTest();
        host::SetInputDevice(&m_input);
        Input::Instance = &m_input;
        ASSERT_TRUE(Input::Init(true));
        SoundServer::SoundEnabled = 1;  // no sounds are loaded: each play logs "File not found"
        SoundServer::Sounds.clear();

        Menu::ResetForTest();
        TheRenderer.ReleaseAllSurfaces();
        TextDrawing::ForgetCachedSurface();
        MenuRunner::ResetForTest();
        m_backBuffer = Surface::Create(800, 600);
    }

    void TearDown() override {
        Menu::ResetForTest();
        TheRenderer.ReleaseAllSurfaces();
        TextDrawing::ForgetCachedSurface();
        Input::ResetForTest();
        Input::Instance = nullptr;
        host::SetInputDevice(nullptr);
        SoundServer::SoundEnabled = 0;
        CloseTestEpisode();
        PageTexts::Forget();
        TextTable::Clear();
        Files::ResetForTest();
        host::ForgetCachedListings();
    }

    // The texts of the table; a test may override to add its own.
    virtual Texts TextsForTest() { return DefaultTexts(); }

    // One frame: the clock moves 10 ms (or `ms`), input is read, the page updates and draws.
    template <typename Update, typename Draw>
    void Frame(Update update, Draw draw, uint32_t ms = 10) {
        m_clock->Advance(ms);
        Input::Update();
        update(static_cast<int32_t>(ms), nullptr);
        draw(m_backBuffer.get());
    }

    // Moves the mouse to (x, y) at the next frame.
    void MoveMouseTo(int x, int y) {
        const uint32_t at = (*m_clock).Milliseconds() + 5;
        m_input.Add(at, Kind::MouseMove, x - m_mouseX, y - m_mouseY);
        m_mouseX = x;
        m_mouseY = y;
    }
    void ClickNextFrame() {
        const uint32_t at = (*m_clock).Milliseconds() + 5;
        m_input.Add(at, Kind::ButtonDown, 0);
        m_input.Add(at + 10, Kind::ButtonUp, 0);
    }
    void PressKeyNextFrame(int scanCode) {
        const uint32_t at = (*m_clock).Milliseconds() + 5;
        m_input.Add(at, Kind::KeyDown, scanCode);
        m_input.Add(at + 10, Kind::KeyUp, scanCode);
    }

    std::string Level() const { return GameEpisode::CurrentLevelName(); }

    testing_support::LogCapture m_log;
    testing_support::TempDir m_dir;
    testing_support::ScopedWorkingDirectory m_cwd{m_dir.path()};
    host::null::ScopedManualClock m_clock{100000};
    host::null::ScriptedInput m_input;
    std::unique_ptr<Surface> m_backBuffer;
    int m_mouseX = 0;
    int m_mouseY = 0;
};

}  // namespace menu_test
