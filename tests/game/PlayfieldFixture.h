#pragma once
// A deterministic playing field for tests: a manual clock, a seeded generator, an episode
// "Morvessa" whose current level is "Level_01_00", and an observer that records sounds and
// animation starts. No animation plays (those an earlier test of the program loaded are set
// aside), so the awaited events come only when a test posts them. Boards are written as rows of
// characters, top row first: '.' empty, '1' to '6' a colour piece, 'C' Clock, 'B' Bomb,
// 'R' Rainbow, 'S' Switch, 'M' Metla, 'F' Fireball, 'O' Coin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/Effects.h"
#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "host/null/ManualClock.h"
#include "platform/Vector2.h"

class PlayfieldTest : public ::testing::Test, public Effects::Observer {
  protected:
    static constexpr uint32_t kStart = 100000;

    void SetUp() override {
        m_loadedAnimations = std::move(Animations::List);
        Animations::List.clear();
        auto episode = std::make_unique<Episode>();
        episode->Create(3, 6, "Data\\Levels\\Morvessa.eed");
        episode->name = "Morvessa";
        for (int32_t c = 0; c < 3; ++c) episode->GetOrCreateLevel(c, 0);
        episode->SetCurrentLevel(1, 0);
        m_episode = episode.get();
        Episodes::List.push_back(std::move(episode));
        Episodes::Current = m_episode;
        GameRandom::Seed(7);
        GameRandom::QueueForTest({});
        Effects::SetObserver(this);
        g_selectedPiece = nullptr;
        g_stuckFrames = 0;
        g_stuckMilliseconds = 0;
        g_alertSounding = g_clockSounding = false;
        g_scoredSinceLevelJump = false;
        g_lastArrivalColour = -1;
    }
    void TearDown() override {
        g_playfield.ClearPieces();
        Effects::SetObserver(nullptr);
        GameRandom::QueueForTest({});
        Episodes::DeleteAll();
        Episodes::Current = nullptr;
        Animations::List = std::move(m_loadedAnimations);
    }

    void OnSound(const char* name, const bool*) override { sounds.emplace_back(name); }
    void OnAnimation(const std::string& animation, const char* action) override {
        animations.push_back(animation + ":" + action);
    }

    Level* level() { return m_episode->GetCurrentLevel(); }
    FrameInfo* frame() {
        m_frame.episode = m_episode;
        m_frame.level = level();
        return &m_frame;
    }

    // A new game whose field is empty and whose first frame has been prepared.
    void StartGame(GameType type) {
        g_playfield.NewGame(type);
        g_playfield.ClearPieces();
        g_playfield.newFieldPending = false;
        for (ScorePopup& popup : g_playfield.popups) popup = ScorePopup();
        g_frameTime = m_clock->Milliseconds();
        sounds.clear();
        animations.clear();
    }

    static PieceKind KindOf(char c) {
        if (c >= '1' && c <= '6') return c - '0';
        const char* bonuses = "CBRSMFO";
        const char* at = std::strchr(bonuses, c);
        return at && c ? kFirstBonusKind + static_cast<PieceKind>(at - bonuses) : 0;
    }

    Piece* Put(PieceKind kind, int32_t x, int32_t y, PieceState state = PieceState::Stay) {
        const Vector2 position(static_cast<float>(PlayfieldCells::PixelX(x)),
                               static_cast<float>(PlayfieldCells::PixelY(y)));
        auto* item =
            static_cast<Item*>(level()->CreateObject("Item", PlayfieldCells::KindName(kind), &position));
        Piece* piece = g_playfield.AddPiece(kind, x, y, item);
        if (piece && state != PieceState::Stay) piece->SetState(state);
        return piece;
    }

    // Places the board's pieces in Stay from the top-left cell.
    void Board(const std::vector<std::string>& rows) {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (PieceKind kind = KindOf(rows[y][x]))
                    Put(kind, static_cast<int32_t>(x), static_cast<int32_t>(y));
        g_playfield.RebuildGrid();
    }

    static int32_t CountInState(PieceState state) {
        int32_t n = 0;
        for (Piece* piece : g_pieceTable)
            if (piece && piece->state == state) ++n;
        return n;
    }
    static int32_t CountPieces() {
        return static_cast<int32_t>(std::count_if(std::begin(g_pieceTable), std::end(g_pieceTable),
                                                  [](Piece* p) { return p != nullptr; }));
    }
    static int32_t CountDestroyed() {
        int32_t n = 0;
        for (Piece* piece : g_pieceTable)
            if (piece && piece->destroy) ++n;
        return n;
    }
    int32_t CountSound(const std::string& name) const {
        return static_cast<int32_t>(std::count(sounds.begin(), sounds.end(), name));
    }
    static void Post(Piece* piece, const char* event) {
        std::strncpy(piece->item->animState.eventName, event, sizeof piece->item->animState.eventName - 1);
    }
    void Advance(uint32_t ms) {
        m_clock->Advance(ms);
        g_frameTime = m_clock->Milliseconds();
    }
    static Vector2 ItemAt(const Piece* piece) { return piece->item->GetWorldPosition(); }

    host::null::ScopedManualClock m_clock{kStart};
    std::vector<std::unique_ptr<Animation>> m_loadedAnimations;
    Episode* m_episode = nullptr;
    FrameInfo m_frame;
    std::vector<std::string> sounds;
    std::vector<std::string> animations;
};
