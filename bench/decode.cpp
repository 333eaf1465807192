// Decoding the data set's own pictures against stb_image on the same bytes, both timed in the same
// loop: the page backgrounds that are JPEG files (into a 32-bit bitmap, as a background load
// does), and every frame of every animated GIF (decoded and copied into a 32-bit bitmap, as the
// atlas builder asks for them). "x_stb" is this program's time over stb_image's. Counting the
// frames of every GIF, as the animations' default scripts ask for them, against decoding them all
// in the same loop: "x_decode" is the count's time over the decoding's, "from_records" the files
// whose count their records told (the others were counted by decoding them).
#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#include <stb/stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "engine/library/AniGifResource.h"
#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"

namespace {

struct DataFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<DataFile> s_files;

void Collect(const char* name, int32_t) {
    DataFile file{name, {}};
    FileData data(name);
    if (!data.IsLoaded()) return;
    file.bytes.assign(data.data, data.data + data.size);
    s_files.push_back(std::move(file));
}

// The run folder's files of one extension, read through the file layer (packs and loose files).
std::vector<DataFile> RunFolderFiles(const char* extension) {
    static const bool mounted = [] {
        if (chdir(MORVESSA_BINARY_DIR "/run") != 0) return false;
        Files::MountPack("lang.dat", "", 3);
        Files::MountPack("game.dat", "", 3);
        return true;
    }();
    s_files.clear();
    if (mounted) Files::Enumerate("Data", extension, &Collect, 0);
    return std::move(s_files);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration runs ours, then theirs, a block of kBlock times each; the benchmark's time is
// ours per run, x_stb the ratio. Both free what they made, and they run in blocks because
// alternating run by run makes each find the heap as the other just left it (every fresh picture
// then costs its pages again), which neither meets in a program of its own.
constexpr int kBlock = 8;

template <class Ours, class Theirs>
void Paired(benchmark::State& state, Ours ours, Theirs theirs) {
    double oursSeconds = 0, theirsSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) ours();
        const double elapsed = Seconds(start);
        oursSeconds += elapsed;
        state.SetIterationTime(elapsed / kBlock);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) theirs();
        theirsSeconds += Seconds(start);
    }
    state.counters["x_stb"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0;
    state.counters["stb_ms"] = theirsSeconds * 1000 / static_cast<double>(state.iterations() * kBlock);
}

void DecodeJpegBackground(benchmark::State& state, const DataFile& file) {
    const uint8_t* data = file.bytes.data();
    const int size = static_cast<int>(file.bytes.size());
    Bitmap bitmap;
    Paired(
        state,
        [&] {
            // A background load decodes into a new bitmap.
            bitmap.Free();
            if (DecodeJpeg(data, size, &bitmap) != 1) state.SkipWithError("not decoded");
            benchmark::DoNotOptimize(bitmap.pixels);
        },
        [&] {
            int w = 0, h = 0, n = 0;
            stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        });
}

void DecodeAllGifFrames(benchmark::State& state, const std::vector<DataFile>& files) {
    Bitmap bitmap;
    Paired(
        state,
        [&] {
            for (const DataFile& file : files) {
                host::CxMemFile memory(file.bytes.data(), file.bytes.size());
                host::CxImageGIF gif;
                std::vector<host::CxImage*> frames;
                gif.DecodeAllFrames(&memory, &frames);
                for (host::CxImage* frame : frames) {
                    CopyGifFrame(*frame, &bitmap);
                    benchmark::DoNotOptimize(bitmap.pixels);
                    delete frame;
                }
            }
        },
        [&] {
            for (const DataFile& file : files) {
                int* delays = nullptr;
                int w = 0, h = 0, frames = 0, n = 0;
                stbi_uc* pixels = stbi_load_gif_from_memory(
                    file.bytes.data(), static_cast<int>(file.bytes.size()), &delays, &w, &h, &frames, &n, 4);
                benchmark::DoNotOptimize(pixels);
                stbi_image_free(pixels);
                stbi_image_free(delays);
            }
        });
}

void CountGifFrames(benchmark::State& state, const std::vector<DataFile>& files) {
    bench::Ratios ratios(state);
    int fromRecords = 0;
    for (const DataFile& file : files) {
        host::CxMemFile memory(file.bytes.data(), file.bytes.size());
        if (host::CxImageGIF::CountFramesFromRecords(&memory) >= 0) ++fromRecords;
    }
    for (auto _ : state) {
        ratios.Anchor("x_decode", [&] {
            for (const DataFile& file : files) {
                host::CxMemFile memory(file.bytes.data(), file.bytes.size());
                host::CxImageGIF gif;
                std::vector<host::CxImage*> frames;
                gif.DecodeAllFrames(&memory, &frames);
                for (host::CxImage* frame : frames) delete frame;
            }
        });
        ratios.Subject([&] {
            for (const DataFile& file : files) {
                host::CxMemFile memory(file.bytes.data(), file.bytes.size());
                benchmark::DoNotOptimize(host::CxImageGIF::CountFrames(&memory));
            }
        });
    }
    ratios.Report();
    state.counters["from_records"] = fromRecords;
}

// The data set is read after static construction, when the file layer stands.
void RegisterDataSet() {
    static const std::vector<DataFile> jpegs = RunFolderFiles("jpg");
    for (const DataFile& file : jpegs)
        benchmark::RegisterBenchmark(("DecodeJpeg/" + file.name.substr(file.name.rfind('\\') + 1)).c_str(),
                                     [&file](benchmark::State& state) { DecodeJpegBackground(state, file); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    static const std::vector<DataFile> gifs = RunFolderFiles("gif");
    benchmark::RegisterBenchmark(("DecodeGifFrames/" + std::to_string(gifs.size()) + "_files").c_str(),
                                 [](benchmark::State& state) { DecodeAllGifFrames(state, gifs); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CountGifFrames/" + std::to_string(gifs.size()) + "_files").c_str(),
                                 [](benchmark::State& state) { CountGifFrames(state, gifs); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterDataSet();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
