#pragma once
// The playing levels with their sub-pages on the null display: the menu scene (fonts, texts,
// scripted input, manual clock), an episode "Morvessa" holding the playing, menu, help, options
// and high-score levels, the sub-pages' menus, and plain-coloured sprites in the renderer's list.
// A frame advances the clock (by 10 ms unless told), reads input and runs the current level's
// update and then its draw callbacks on the back buffer, looking the level up before each, as the
// engine does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Level.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/playing/GamePage.h"
#include "game/playing/SubPages.h"
#include "game/scores/HighScores.h"
#include "host/null/NullWindow.h"
#include "platform/IniFile.h"

namespace subpage_test {

class SubPageScene : public menu_test::MenuScene {
  protected:
    Texts TextsForTest() override {
        Texts texts = DefaultTexts();
        for (const char16_t* key :
             {u"Menu_RestartGame", u"Menu_Resume", u"Menu_Restart", u"Menu_OK", u"Menu_GameOver",
              u"Menu_EnterName2", u"Menu_EnterName3", u"Menu_Scores", u"Menu_Level", u"Menu_Rev1",
              u"Menu_Rev2", u"Menu_Rev3", u"Menu_Rev4", u"Menu_Rev5"})
            texts.emplace_back(key, std::u16string(key).substr(5));
        texts.emplace_back(u"Menu_EnterName1", u"Score %d");
        return texts;
    }

    void SetUp() override {
        MenuScene::SetUp();
        ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &m_window));
        Graphics::Fullscreen = 1;  // the mouse position is the sum of the scripted motion
        TheRenderer.surfaces.ReleaseAll();
        auto episode = std::make_unique<Episode>();
        episode->Create(3, 6, "Data\\Levels\\Morvessa.eed");
        episode->name = "Morvessa";
        for (auto [c, r] :
             {std::pair{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {2, 2}, {2, 3}, {2, 4}, {2, 5}})
            episode->GetOrCreateLevel(c, r);
        Episodes::Current = episode.get();
        Episodes::List.push_back(std::move(episode));
        SubPages::BuildMenus();
        Menu::Layout();
        g_highScores.SetDefaults();
        Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
        g_startMenuState = g_inGameMenuState = g_gameEndState = g_clearedPageState = -1;
        g_startMenuPage = "startGame";
        g_playerName[0] = 0;
        g_playerNameLength = 0;
        Animations::Paused = false;
        TheRenderer.useItemCache = 0;
    }

    void TearDown() override {
        g_playfield.ClearPieces();
        Animations::Paused = false;
        Episodes::DeleteAll();
        TheRenderer.surfaces.ReleaseAll();
        Graphics::Shutdown();
        MenuScene::TearDown();
    }

    // A sprite of the renderer's list: one colour all over, keyed on a colour it does not use.
    static void Sprite(const char* name, int width, int height, uint32_t colour) {
        Surface* surface = TheRenderer.CreateSurface(name, width, height);
        ASSERT_NE(surface, nullptr);
        surface->Fill(colour);
        surface->SetColorKey(0x00FF00FF, 0x00FF00FF);
    }

    ::Level* Current() const { return Episodes::Current ? Episodes::Current->GetCurrentLevel() : nullptr; }
    std::string CurrentName() const { return Current() ? Current()->GetName(false) : std::string(); }
    void GoTo(const char* name) { Episodes::GoToLevel("Morvessa", name); }

    // One engine-like frame on the current level of the episode, `ms` after the previous one.
    void PlayFrame(uint32_t ms = 10) {
        m_clock->Advance(ms);
        Input::Update();
        if (::Level* level = Current(); level && level->updateCallback)
            level->updateCallback(static_cast<int32_t>(ms), &m_frame);
        Surface* target = Graphics::BackBuffer;
        if (::Level* level = Current(); level && level->drawBeforeCallback) level->drawBeforeCallback(target);
        if (::Level* level = Current(); level && level->drawAfterCallback) level->drawAfterCallback(target);
    }
    void PlayFrames(int n) {
        for (int i = 0; i < n; ++i) PlayFrame();
    }
    void PressKey(int scanCode) {
        PressKeyNextFrame(scanCode);
        PlayFrames(2);
    }
    // Moves the mouse there, then clicks, running frames until the click has been taken.
    void ClickAt(int x, int y) {
        MoveMouseTo(x, y);
        PlayFrame();
        ClickNextFrame();
        PlayFrames(2);
    }
    void Store(LevelUpdateCallback update, LevelDrawCallback draw) {
        Current()->updateCallback = update;
        Current()->drawAfterCallback = draw;
    }

    static uint32_t Pixel(int x, int y) { return Graphics::BackBuffer->Row(y)[x] & 0x00FFFFFF; }

    host::null::NullWindow m_window;
    FrameInfo m_frame;
};

}  // namespace subpage_test
