// A whole playing frame of the fourth game (the 20 x 20 field), as the program draws it: the
// program runs on the null host in a copy of the built run folder's data, and each iteration is one
// engine frame 10 ms after the last (the game's update, the layers, the items, the panel's texts
// and sprites, the menu button, the cursor and the present). Its figures are ratios to a memcpy
// of one 800 x 600 frame timed in the same loop: right after the frame ("x_memcpy") and once
// more at once, with its bytes in the caches ("x_hot_memcpy").
//
// The first argument is the number of items on the field: 400 is the full field; fewer keeps only
// the bottom rows' pieces, more adds still items over the pieces, so the cost per item shows. The
// second is the item cache: 1 as the game sets it for this game, 0 without it. The stuck count is
// held at 0, so no game ends while it is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/app/MainWindow.h"
#include "game/app/WinMain.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/playing/GamePage.h"
#include "host/Host.h"
#include "host/null/ManualClock.h"
#include "host/null/NullAudioDevice.h"
#include "host/null/NullWindow.h"
#include "host/null/NullWindowEvents.h"
#include "host/null/ScriptedInput.h"
#include "platform/Vector2.h"

namespace {

constexpr size_t kFrameBytes = size_t{800} * 600 * 4;

std::unique_ptr<host::DisplayWindow> MakeDisplay(const char*, int, int, bool) {
    return std::make_unique<host::null::NullWindow>();
}
std::unique_ptr<host::audio::AudioDevice> MakeAudio() {
    return std::make_unique<host::null::NullAudioDevice>();
}

// The program, started once for all the runs, in the fourth game's level.
class Program {
  public:
    static Program& Get() {
        static Program program;
        return program;
    }

    // A new game with `items` items on the field, settled.
    void NewField(int items, bool cache) {
        for (const std::string& name : m_extraItems)
            if (Level* level = GameEpisode::CurrentLevel()) level->DeleteObject(name);
        m_extraItems.clear();
        g_playfield.NewGame(kGameGroups);
        Frames(3);
        const int keptRows = items >= 400 ? g_fieldHeight : items / g_fieldWidth;
        for (Piece* piece : g_pieceTable)
            if (piece && piece->cell.y < g_fieldHeight - keptRows) piece->finished = true;
        Level* level = GameEpisode::CurrentLevel();
        for (int i = 400; i < items && level; ++i) {
            const int cell = i % 400;
            const Vector2 position(static_cast<float>(PlayfieldCells::PixelX(cell / g_fieldHeight)),
                                   static_cast<float>(PlayfieldCells::PixelY(cell % g_fieldHeight)));
            const char* name = DataNames::kLargeFieldPieceNames[1 + i % 4];
            auto* item = static_cast<Item*>(level->CreateObject(DataNames::kItemLibrary, name, &position));
            if (!item) continue;
            // Still, as a settled piece is.
            Animations::Play(name, DataNames::Action::kStay, item->animState);
            m_extraItems.push_back(item->GetName(false));
        }
        g_savedItemCacheFlag = cache ? 1 : 0;
        Frames(30);
    }
    void Frame() {
        g_stuckFrames = 0;
        m_clock->Advance(10);
        if (!Engine::Frame()) std::abort();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

  private:
    Program() {
        std::string folder = (std::filesystem::temp_directory_path() / "morvessa-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        // The run folder's Data tree and packs only: tests run the program there meanwhile, and
        // its log comes and goes.
        const std::filesystem::path runFolder = std::filesystem::path(MORVESSA_BINARY_DIR) / "run";
        for (const char* pack : {"game.dat", "lang.dat"})
            std::filesystem::copy_file(runFolder / pack, m_folder / pack);
        std::filesystem::copy(runFolder / "Data", m_folder / "Data",
                              std::filesystem::copy_options::recursive);
        if (chdir(folder.c_str()) != 0) std::abort();
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        host::null::Install(&m_window, &m_input, &MakeAudio, &MakeDisplay);
        int exitCode = 0;
        static char instance = 0;
        if (!Entry::StartUp(&instance, 1, &exitCode)) std::abort();
        GamePage::StorePlayingPairs();
        g_playfield.NewGame(kGameGroups);
        GameEpisode::ChangeLevel(DataNames::kPlayLevelGame4);
        Frames(3);
    }
    ~Program() {
        Entry::ExitSteps();
        MainWindow::Destroy();
        host::null::Uninstall();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    host::null::ScopedManualClock m_clock{5000};
    host::null::NullWindowEvents m_window;
    host::null::ScriptedInput m_input;
    std::vector<std::string> m_extraItems;
    std::filesystem::path m_folder;
};

void PlayingFrame(benchmark::State& state) {
    Program& program = Program::Get();
    program.NewField(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<uint32_t> from(kFrameBytes / 4, 0x00102030), to(kFrameBytes / 4);
    bench::Ratios ratios(state);
    for (auto _ : state) {
        // The copy right after a frame finds its bytes pushed out of the caches by the frame; the
        // same copy at once again finds them in the caches.
        ratios.Anchor("x_memcpy", [&] { std::memcpy(to.data(), from.data(), kFrameBytes); });
        ratios.Anchor("x_hot_memcpy", [&] { std::memcpy(to.data(), from.data(), kFrameBytes); });
        ratios.Subject([&] { program.Frame(); });
    }
    ratios.Report();
}

}  // namespace

BENCHMARK(PlayingFrame)
    ->ArgsProduct({{0, 100, 400, 1600}, {1, 0}})
    ->ArgNames({"items", "cache"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
