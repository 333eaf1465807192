// The settings store at exit and at start. The exit steps set five option values and save the
// high scores; each store file is written once. Their cost is printed as a ratio to one atomic
// write of the options file, beside the same store calls with a file write for every value.
// Reading a store file costs the same per value at any size up to the store's bound: the parse
// of the largest file is printed per value against a small one's.
//
// The cost of a write is mostly the disk's flush, which other programs on the machine sway, so
// the three kinds of write take turns round after round and each figure is a median. The store
// lives in a temporary folder under the working directory, so the writes reach the disk the
// benchmark runs on, and is removed afterwards.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/WinMain.h"
#include "game/scores/HighScores.h"
#include "host/SettingsStore.h"
#include "platform/IniFile.h"
#include "platform/SoundServer.h"

namespace {

constexpr int kWriteRounds = 200;
constexpr int kParseRounds = 2000;
constexpr size_t kSmallFile = 64;

template <class F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The store calls of the exit steps, each value written to its file at once.
void WritePerValue() {
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::SoundVolume), "SoundVolume");
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::MusicVolume), "MusicVolume");
    Settings.WriteRegistryDword(1, "fullscreen");
    g_highScores.Save();
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::SoundVolume), "SoundVolume");
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::MusicVolume), "MusicVolume");
}

std::string StoreText(size_t values) {
    std::string text = "MORVESSA SETTINGS 1\n";
    for (size_t i = 0; i < values; ++i)
        text += "dword\tvalue" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
    return text;
}

double ParseSeconds(size_t values) {
    const std::string text = StoreText(values);
    host::SettingsKey::Values parsed;
    std::vector<double> samples;
    for (int i = 0; i < kParseRounds; ++i)
        samples.push_back(Seconds([&] {
            if (!host::SettingsKey::Parse(text, &parsed)) std::abort();
        }));
    return Median(samples);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::current_path() / "bench-settings-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    // The exit steps run on a program that never started: their store calls are all they cost.
    Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
    IniFile options;
    options.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath);
    std::vector<double> one, exit, perValue;
    for (int round = 0; round < kWriteRounds; ++round) {
        one.push_back(
            Seconds([&] { options.WriteRegistryDword(static_cast<uint32_t>(round % 101), "SoundVolume"); }));
        exit.push_back(Seconds([] { Entry::ExitSteps(); }));
        perValue.push_back(Seconds([] { WritePerValue(); }));
    }
    const double anchor = Median(one);
    std::printf("one atomic write of the options file: %.0f us (median of %d)\n", anchor * 1e6, kWriteRounds);
    std::printf("exit steps, one write per file:        %.2f x that write\n", Median(exit) / anchor);
    std::printf("the same calls, a write per value:     %.2f x that write\n", Median(perValue) / anchor);

    const double small = ParseSeconds(kSmallFile) / static_cast<double>(kSmallFile);
    const double large =
        ParseSeconds(host::SettingsKey::kMaxValues) / static_cast<double>(host::SettingsKey::kMaxValues);
    std::printf("parse of %zu values, per value:       %.2f x the same for %zu values\n",
                host::SettingsKey::kMaxValues, large / small, kSmallFile);

    std::filesystem::remove_all(folder);
    return 0;
}
