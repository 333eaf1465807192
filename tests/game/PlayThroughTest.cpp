// A player's way through the menus, one game, the options and the exit, checked where the player
// would look: the pictures, the game's state and what the settings store holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PlayedProgram.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Level.h"
#include "game/app/WinMain.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/pages/HelpPage.h"
#include "game/playing/GamePage.h"
#include "game/playing/InGameMenuPage.h"
#include "game/scores/HighScores.h"
#include "host/Files.h"
#include "host/Input.h"
#include "host/SettingsStore.h"
#include "host/Window.h"
#include "host/null/NullWindowEvents.h"
#include "host/null/ScriptedInput.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SoundServer.h"

namespace {

using Event = host::null::NullWindowEvents::Event;
using Kind = host::null::ScriptedInput::Kind;

constexpr uint8_t kScanEscape = 1;
constexpr uint8_t kScanRight = 205;
char s_instance = 0;

class PlayThrough : public testing_support::PlayedProgram {
  protected:
    // How many pixels of the item's box the picture shows changed from the page's bare layer.
    static int ChangedPixels(const Rect& box) {
        const Bitmap& layer = TheRenderer.layers[0].image;
        int changed = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, layer.height); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, layer.width); ++x)
                changed += (Display()->FramePixel(x, y) & 0xFFFFFF) !=
                           (layer.Pixels32()[static_cast<size_t>(y) * layer.width + x] & 0xFFFFFF);
        return changed;
    }
    static int CellCentreX(int x) { return PlayfieldCells::PixelX(x) + static_cast<int>(g_cellWidth / 2); }
    static int CellCentreY(int y) { return PlayfieldCells::PixelY(y) + static_cast<int>(g_cellHeight / 2); }
};

TEST_F(PlayThrough, MenusAGameTheOptionsAndTheExitAsAPlayerSeesThem) {
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    ASSERT_NE(Display(), nullptr);
    Frames(3);

    // The main menu, its five texts drawn over the page's background.
    ASSERT_EQ(Level(), "Level_00_00");
    EXPECT_STREQ(Menu::CurrentPage(), "main");
    for (int id = 1; id <= 5; ++id) {
        ASSERT_NE(Item(id), nullptr) << id;
        EXPECT_GT(ChangedPixels(Menu::HitRect(*Item(id))), 50) << "main menu item " << id << " is drawn";
    }

    // Play: the game choice, then its first game: the help page that starts it, then the game.
    ClickItem(1);
    ASSERT_EQ(Level(), "Level_00_01");
    Frames(2);
    ClickItem(1);
    ASSERT_EQ(Level(), "Level_00_02");
    EXPECT_EQ(g_playfield.gameType, kGameLines);
    Frames(2);
    EXPECT_STREQ(Menu::CurrentPage(), "helpStart");
    ClickItem(7);
    ASSERT_EQ(Level(), "Level_01_00");
    EXPECT_EQ(Engine::GetCurrentLevel()->updateCallback, &GamePage::Update);
    EXPECT_EQ(TheRenderer.layers[0].scene, Engine::GetCurrentLevel()) << "the game's layers were built";

    // Pieces arrive and settle; a click selects one, a click on a free cell sends it there.
    Piece* piece = nullptr;
    for (int i = 0; i < 400 && !piece; ++i) {
        Frame();
        piece = PieceIn(PieceState::Stay);
    }
    ASSERT_NE(piece, nullptr) << "no piece settled on the field";
    const CellPos from = piece->cell;
    ClickAt(CellCentreX(from.x), CellCentreY(from.y));
    EXPECT_EQ(g_selectedPiece, piece);
    EXPECT_EQ(piece->state, PieceState::Select);
    CellPos to{};
    ASSERT_TRUE(ReachableEmptyCell(piece, &to));
    ClickAt(CellCentreX(to.x), CellCentreY(to.y));
    EXPECT_EQ(piece->state, PieceState::Move);
    EXPECT_EQ(g_selectedPiece, nullptr) << "a moving piece is no longer selected";
    for (int i = 0; i < 500 && piece->state == PieceState::Move; ++i) Frame();
    EXPECT_EQ(piece->cell, to) << "the piece went to the cell clicked";
    EXPECT_EQ(piece->state, PieceState::Stay);
    EXPECT_NE(g_playfield.FindPiece(from.x, from.y), piece) << "and left its cell";

    // Escape: the in-game menu slides in; its main-menu item leaves the game.
    PressKey(kScanEscape);
    EXPECT_EQ(Engine::GetCurrentLevel()->updateCallback, &InGameMenuPage::Update);
    Frames(60);
    EXPECT_STREQ(Menu::CurrentPage(), "inGame");
    ClickItem(5);
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);

    // Options: the sound volume one step down, saved on the way back.
    ClickItem(3);
    ASSERT_EQ(Level(), "Level_00_03");
    Frames(2);
    EXPECT_EQ(SoundServer::SoundVolume, 100);
    ClickItem(3);
    EXPECT_EQ(SoundServer::SoundVolume, 90);
    ClickItem(7);
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);

    // The exit item ends the main loop: a close far later would end it otherwise.
    const MenuItem* exitItem = Item(5);
    ASSERT_NE(exitItem, nullptr);
    const Rect box = Menu::HitRect(*exitItem);
    int mx = 0, my = 0;
    Input::GetMousePosition(&mx, &my);
    const uint32_t now = clock->Milliseconds();
    input.Add(now + 5, Kind::MouseMove, (box.left + box.right) / 2 - mx, (box.top + box.bottom) / 2 - my);
    input.Add(now + 25, Kind::ButtonDown, 0);
    input.Add(now + 35, Kind::ButtonUp, 0);
    window.Schedule(now + 60000, Event::Close);
    ASSERT_TRUE(Entry::RunMainLoop(&exitCode));
    EXPECT_TRUE(g_quit);
    EXPECT_LT(clock->Milliseconds(), now + 1000) << "the exit item, not the window's close, ended the loop";
    Entry::ExitSteps();

    host::SettingsKey options;
    options.Open(kOptionsKeyPath, nullptr);
    auto dword = [&](const char* name) {
        const host::SettingsKey::Value* value = options.Find(name);
        uint32_t out = 0xFFFFFFFF;
        if (value && value->bytes.size() == 4) std::memcpy(&out, value->bytes.data(), 4);
        return out;
    };
    EXPECT_EQ(dword("SoundVolume"), 90u);
    EXPECT_EQ(dword("MusicVolume"), 100u);
    EXPECT_EQ(dword("fullscreen"), 1u);
    host::SettingsKey scores;
    scores.Open(kScoresKeyPath, nullptr);
    ASSERT_NE(scores.Find("data"), nullptr);
    EXPECT_EQ(scores.Find("data")->bytes.size(), 752u);
}

// The bonus pages' icons stand in frames; neither the frames nor the icons may show the colour
// that marks a sprite's transparent pixels, in any frame of their animations.
TEST_F(PlayThrough, TheBonusHelpPagesShowNoKeyColour) {
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    ASSERT_NE(Display(), nullptr);
    Frames(3);
    ClickItem(2);
    ASSERT_EQ(Level(), "Level_00_02");
    constexpr uint32_t kKeyColour = 0xFF00FF;
    for (int page = 1; page <= 8; ++page) {
        PressKey(kScanRight);
        ASSERT_EQ(g_helpPos, page);
        if (page < 6) continue;
        // 2.4 seconds: every frame of every icon's animation shows at least once.
        for (int frame = 0; frame < 240; ++frame) {
            Frame();
            if (frame % 10 != 0) continue;
            int keyed = 0;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x) keyed += (Display()->FramePixel(x, y) & 0xFFFFFF) == kKeyColour;
            ASSERT_EQ(keyed, 0) << "help page " << page << ", " << frame * 10 << " ms after it opened";
        }
    }
    Entry::ExitSteps();
}

}  // namespace
