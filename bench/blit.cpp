// Full-screen blits of 800 x 600 surfaces, keyed and plain. Each figure is a ratio to anchors
// timed in the same loop on the same pixels: a memcpy of the frame ("x_memcpy") and, for the
// keyed blit, SDL2's own colour-keyed SDL_BlitSurface between the same two pixel arrays
// ("x_sdl"). Below 1 means faster than the anchor.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "Ratio.h"
#include "host/Surface.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 4;

// `percent` of the pixels, scattered, are the colour key 0; SDL compares all 32 bits of a pixel
// without alpha, so the key pixels are exactly 0 for both blits to agree.
std::unique_ptr<host::Surface> Pattern(int percent) {
    auto surface = host::Surface::Create(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool key = static_cast<int>((seed >> 16) % 100) < percent;
            surface->Row(y)[x] = key ? 0u : 0xFF102030u + static_cast<uint32_t>(x);
        }
    surface->SetColorKey(0, 0);
    return surface;
}

SDL_Surface* Wrap(host::Surface& surface) {
    return SDL_CreateRGBSurfaceWithFormatFrom(surface.Pixels(), surface.Width(), surface.Height(), 32,
                                              surface.PitchBytes(), SDL_PIXELFORMAT_RGB888);
}

void KeyedBlit(benchmark::State& state) {
    auto source = Pattern(static_cast<int>(state.range(0)));
    auto target = host::Surface::Create(kWidth, kHeight);
    SDL_Surface* sdlSource = Wrap(*source);
    SDL_Surface* sdlTarget = Wrap(*target);
    SDL_SetColorKey(sdlSource, SDL_TRUE, 0);
    bench::Ratios ratios(state);
    for (auto _ : state) {
        ratios.Anchor("x_memcpy", [&] { std::memcpy(target->Pixels(), source->Pixels(), kFrameBytes); });
        ratios.Anchor("x_sdl", [&] { SDL_BlitSurface(sdlSource, nullptr, sdlTarget, nullptr); });
        // The slow anchor leaves the caches as a copy would, so the subject starts where the
        // memcpy started.
        std::memcpy(target->Pixels(), source->Pixels(), kFrameBytes);
        ratios.Subject([&] { target->BltFast(0, 0, source.get(), nullptr, host::kBltFastSrcColorKey); });
    }
    ratios.Report();
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlTarget);
}

void PlainBlit(benchmark::State& state) {
    auto source = Pattern(0);
    auto target = host::Surface::Create(kWidth, kHeight);
    bench::Ratios ratios(state);
    for (auto _ : state) {
        ratios.Anchor("x_memcpy", [&] { std::memcpy(target->Pixels(), source->Pixels(), kFrameBytes); });
        ratios.Subject([&] { target->BltFast(0, 0, source.get(), nullptr, host::kBltFastNoColorKey); });
    }
    ratios.Report();
}

}  // namespace

// The argument is the share of key pixels in percent: a layer with a few holes, an even mix, and
// a cache that holds a few items.
BENCHMARK(KeyedBlit)->Arg(5)->Arg(33)->Arg(95)->UseManualTime();
BENCHMARK(PlainBlit)->UseManualTime();
