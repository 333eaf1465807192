#pragma once
// The whole program on the null host, played as a player would: a copy of the built run folder,
// the null window for the display, scripted mouse and keys on a manual clock, the null audio
// device and a settings store in a temporary folder. Every click goes to the rectangle that the
// menu laid the item out at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "NullHostProgram.h"
#include "TestSupport.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Level.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "host/audio/AudioDevice.h"
#include "host/null/ManualClock.h"
#include "host/null/NullAudioDevice.h"
#include "host/null/NullWindow.h"
#include "host/null/NullWindowEvents.h"
#include "host/null/ScriptedInput.h"
#include "platform/Input.h"

namespace testing_support {

class PlayedProgram : public testing::Test {
  protected:
    using Kind = host::null::ScriptedInput::Kind;

    void SetUp() override {
        CopyRunFolderData(dir.path());
        s_display = nullptr;
        StartProgramOnTestHost(&window, &input, &MakeAudio, &MakeWindow);
    }
    void TearDown() override {
        ReleaseTestHost();
        // The input device is a member of this fixture: the input layer lets go of it first.
        Input::ResetForTest();
        Input::Instance = nullptr;
        Menu::ResetForTest();
        Engine::ResetForTest();
        Files::ResetForTest();
        Log::ResetForTest();
    }

    // The window the program presents into; null until it has made one.
    static host::null::NullWindow* Display() { return s_display; }
    // Called after every frame that Frame runs.
    virtual void FrameDrawn() {}

    // One turn of the main loop's frame: `ms` later, one engine frame.
    void Frame(uint32_t ms = 10) {
        clock->Advance(ms);
        ASSERT_TRUE(Engine::Frame());
        FrameDrawn();
    }
    void Frames(int n, uint32_t ms = 10) {
        for (int i = 0; i < n; ++i) Frame(ms);
    }
    std::string Level() const {
        const ::Level* level = Engine::GetCurrentLevel();
        return level ? level->GetName(false) : std::string();
    }
    // The current item of that id, as the menu last drew it; null when the page shows none.
    static const MenuItem* Item(int id) {
        for (const MenuItem& item : Menu::CurrentItems())
            if (item.id == id && item.enabled) return &item;
        return nullptr;
    }
    // Moves the mouse to (x, y) and clicks there: press and release one frame apart.
    void ClickAt(int x, int y) {
        int mx = 0, my = 0;
        Input::GetMousePosition(&mx, &my);
        const uint32_t now = clock->Milliseconds();
        input.Add(now + 5, Kind::MouseMove, x - mx, y - my);
        Frame();
        input.Add(now + 15, Kind::ButtonDown, 0);
        input.Add(now + 25, Kind::ButtonUp, 0);
        Frames(3);
    }
    // Clicks the middle of the current item of that id.
    void ClickItem(int id) {
        const MenuItem* item = Item(id);
        ASSERT_NE(item, nullptr) << "page " << Menu::CurrentPage() << " shows no item " << id;
        const Rect box = Menu::HitRect(*item);
        ClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    }
    void PressKey(uint8_t key) {
        const uint32_t now = clock->Milliseconds();
        input.Add(now + 5, Kind::KeyDown, key);
        input.Add(now + 25, Kind::KeyUp, key);
        Frames(3);
    }
    void ClickCell(CellPos cell) {
        ClickAt(PlayfieldCells::PixelX(cell.x) + static_cast<int>(g_cellWidth / 2),
                PlayfieldCells::PixelY(cell.y) + static_cast<int>(g_cellHeight / 2));
    }
    static Piece* PieceIn(PieceState state) {
        for (Piece* piece : g_pieceTable)
            if (piece && piece->state == state && piece->kind < kFirstBonusKind) return piece;
        return nullptr;
    }
    // The nearest empty cell that a path of free cells reaches from the piece's cell.
    static bool ReachableEmptyCell(Piece* piece, CellPos* out) {
        int best = -1;
        for (int y = 0; y < g_fieldHeight; ++y)
            for (int x = 0; x < g_fieldWidth; ++x) {
                const int distance = std::abs(x - piece->cell.x) + std::abs(y - piece->cell.y);
                if (g_playfield.grid[x][y] != 0 || distance == 0 || (best >= 0 && distance >= best)) continue;
                const CellPos saved = piece->nextCell;
                const bool reachable = piece->StepToward(x, y);
                piece->nextCell = saved;
                if (!reachable) continue;
                *out = CellPos{x, y};
                best = distance;
            }
        return best > 0;
    }

    TempDir dir;
    ScopedWorkingDirectory cwd{dir.path()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    host::null::ScopedManualClock clock{5000};
    host::null::NullWindowEvents window;
    host::null::ScriptedInput input;

  private:
    static std::unique_ptr<host::DisplayWindow> MakeWindow(const char*, int, int, bool) {
        auto made = std::make_unique<host::null::NullWindow>();
        s_display = made.get();
        return made;
    }
    static std::unique_ptr<host::audio::AudioDevice> MakeAudio() {
        return std::make_unique<host::null::NullAudioDevice>();
    }

    static inline host::null::NullWindow* s_display = nullptr;
};

}  // namespace testing_support
