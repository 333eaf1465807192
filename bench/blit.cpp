// Full-screen blits of 800 x 600 surfaces, keyed and plain, against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/Surface.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

std::unique_ptr<host::Surface> Pattern() {
    auto surface = host::Surface::Create(kWidth, kHeight);
    // Every third pixel is the colour key, so the keyed loop cannot predict its branch away.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) surface->Row(y)[x] = (x + y) % 3 == 0 ? 0xFF000000 : 0x00102030 + x;
    surface->SetColorKey(0, 0);
    return surface;
}

void KeyedBlit(benchmark::State& state) {
    auto source = Pattern();
    auto target = host::Surface::Create(kWidth, kHeight);
    for (auto _ : state) {
        target->BltFast(0, 0, source.get(), nullptr, host::kBltFastSrcColorKey | host::kBltFastWait);
        benchmark::DoNotOptimize(target->Pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void PlainBlit(benchmark::State& state) {
    auto source = Pattern();
    auto target = host::Surface::Create(kWidth, kHeight);
    for (auto _ : state) {
        target->BltFast(0, 0, source.get(), nullptr, host::kBltFastNoColorKey | host::kBltFastWait);
        benchmark::DoNotOptimize(target->Pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void Memcpy(benchmark::State& state) {
    std::vector<uint32_t> source(kWidth * kHeight, 0x00102030), target(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

BENCHMARK(KeyedBlit);
BENCHMARK(PlainBlit);
BENCHMARK(Memcpy);

}  // namespace
