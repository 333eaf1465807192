// Loading an episode whose level holds one polygon of many vertices: the load names every vertex
// after its polygon, which must take time linear in the vertex count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/scene/Episode.h"
#include "engine/scene/EpisodeFile.h"
#include "engine/scene/Polygon.h"

namespace {

void BM_EpisodeWithOnePolygon(benchmark::State& state) {
    testing_support::TempDir folder;
    testing_support::ScopedWorkingDirectory cwd(folder.path());

    const int count = static_cast<int>(state.range(0));
    EpisodeFile::LevelSource level;
    EpisodeFile::PolygonSource polygon;
    Polygon wall;
    wall.sName = "Wall";
    wall.sType = "Polygon";
    wall.WriteRecord(polygon.record);
    for (int i = 0; i < count; ++i) polygon.vertices.emplace_back(float(i % 800), float(i % 600));
    level.polygons.push_back(polygon);
    const std::vector<uint8_t> bytes = EpisodeFile::Write(1, 1, {level});
    std::ofstream("bench.eed", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    for (auto _ : state) {
        benchmark::DoNotOptimize(Episodes::Load("bench.eed"));
        Episodes::DeleteAll();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EpisodeWithOnePolygon)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity(benchmark::oN);

}  // namespace
