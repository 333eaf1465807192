// The whole program's start-up on the null host, in a copy of the built run folder, and the scene
// change of every page level after it, against a memcpy of one 800 x 600 frame timed in the same
// loop. Each iteration starts the program afresh, so every page level's first change (its
// background decoded, its layer built) is measured; "warm" is a second change to it.
// Counters: "x_memcpy" the start-up over one frame's memcpy; "first_ms" the scene change that the
// start-up ends with (as its log reports it, to the millisecond); "cold_max_ms" the slowest first
// change of a page level, "warm_max_ms" the slowest later one; one counter per page level.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The whole-program tests' set-up and tear-down of the null host.
#include "NullHostProgram.h"
#include "game/DataNames.h"
#include "host/audio/AudioDevice.h"
#include "host/null/NullAudioDevice.h"
#include "host/null/NullWindow.h"
#include "host/null/NullWindowEvents.h"
#include "host/null/ScriptedInput.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = 800 * 600 * 4;
char s_instance = 0;

std::unique_ptr<host::DisplayWindow> MakeWindow(const char*, int, int, bool) {
    return std::make_unique<host::null::NullWindow>();
}
std::unique_ptr<host::audio::AudioDevice> MakeAudio() {
    return std::make_unique<host::null::NullAudioDevice>();
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// A copy of the run folder's data, packs and fonts in a fresh folder, made the working directory,
// with the settings store beside it.
bool EnterRunFolderCopy() {
    const fs::path runFolder = fs::path(MORVESSA_BINARY_DIR) / "run";
    char pattern[] = "/tmp/morvessa-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    const fs::path copy = pattern;
    for (const auto& entry : fs::recursive_directory_iterator(runFolder)) {
        const fs::path relative = fs::relative(entry.path(), runFolder);
        const std::string name = relative.filename().string();
        if (!entry.is_regular_file() || name == "morvessa" || name.rfind("Log", 0) == 0 ||
            name.rfind("screen", 0) == 0)
            continue;
        fs::create_directories((copy / relative).parent_path());
        fs::copy_file(entry.path(), copy / relative);
    }
    setenv("XDG_CONFIG_HOME", (copy / "config").c_str(), 1);
    return chdir(copy.c_str()) == 0;
}

// The first "OnSceneChanged time" of this run's log, in milliseconds.
double FirstSceneChangeFromLog() {
    std::ifstream log(Log::FilePath());
    std::string line;
    while (std::getline(log, line)) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "OnSceneChanged time %lf", &seconds) == 1) return seconds * 1000;
    }
    return 0;
}

void StartUpAndSceneChanges(benchmark::State& state) {
    if (!EnterRunFolderCopy()) {
        state.SkipWithError("no copy of the run folder");
        return;
    }
    std::vector<uint8_t> frameFrom(kFrameBytes, 0x5A), frameTo(kFrameBytes);
    constexpr size_t kLevels = sizeof DataNames::kPageLevels / sizeof DataNames::kPageLevels[0];
    std::vector<double> cold(kLevels, 0), warm(kLevels, 0);
    double startUp = 0, memcpyTime = 0, first = 0;
    int64_t memcpyCount = 0;

    for (auto _ : state) {
        host::null::NullWindowEvents window;
        host::null::ScriptedInput input;
        testing_support::StartProgramOnTestHost(&window, &input, &MakeAudio, &MakeWindow);

        auto start = Clock::now();
        int exitCode = 0;
        const bool started = Entry::StartUp(&s_instance, 1, &exitCode);
        const double elapsed = Milliseconds(start);
        startUp += elapsed;
        state.SetIterationTime(elapsed / 1000);
        first += FirstSceneChangeFromLog();
        if (!started) state.SkipWithError("start-up failed");

        for (int round = 0; round < 2 && started; ++round) {
            for (size_t i = 0; i < kLevels; ++i) {
                start = Clock::now();
                Engine::ChangeLevel(DataNames::kEpisodeName, DataNames::kPageLevels[i]);
                (round == 0 ? cold : warm)[i] += Milliseconds(start);
            }
        }
        start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            std::memcpy(frameTo.data(), frameFrom.data(), kFrameBytes);
            benchmark::DoNotOptimize(frameTo.data());
            benchmark::ClobberMemory();
        }
        memcpyTime += Milliseconds(start);
        memcpyCount += 20;

        if (started) Entry::ExitSteps();
        testing_support::ReleaseTestHost();
        Input::Instance = nullptr;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameCopy = memcpyTime / static_cast<double>(memcpyCount);
    state.counters["x_memcpy"] = startUp / n / frameCopy;
    state.counters["memcpy_ms"] = frameCopy;
    state.counters["first_ms"] = first / n;
    double coldMax = 0, warmMax = 0;
    for (size_t i = 0; i < kLevels; ++i) {
        state.counters[std::string(DataNames::kPageLevels[i]) + "_ms"] = cold[i] / n;
        coldMax = std::max(coldMax, cold[i] / n);
        warmMax = std::max(warmMax, warm[i] / n);
    }
    state.counters["cold_max_ms"] = coldMax;
    state.counters["warm_max_ms"] = warmMax;
}

}  // namespace

BENCHMARK(StartUpAndSceneChanges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
