// The object libraries' lookups by name. The renderer's per-frame item lookup fills every drawn
// item's ZKT_ITEM block through its type text, a split at the last dot and two lookups in the Item
// library. Reading a library.ini looks every new object's name up to keep names unique, its data
// entry up to link it, and the object up again for each of its values, so the reading must take
// time linear in the object count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/library/ItemResource.h"
#include "engine/library/Library.h"
#include "engine/library/ZktItem.h"

namespace {

// A temporary working folder for one benchmark, removed at its end.
struct BenchFolder {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDirectory cwd{dir.path()};
};

bool Preview(const std::string&, const std::string&, Bitmap*) {
    return true;
}

void BM_ItemBlockPerFrame(benchmark::State& state) {
    BenchFolder folder;
    std::filesystem::create_directories("Data/Library/Item");
    std::ofstream ini("Data/Library/Item/library.ini");
    ini << "[data]\n";
    const int kinds = 20;
    for (int i = 1; i <= kinds; ++i) {
        ini << "data" << i << " = Brick" << i << ".item,32,32\n";
        std::ofstream("Data/Library/Item/Brick" + std::to_string(i) + ".item")
            << "[item]\nsAnimation = Brick" << i << "\nsActionOnIdle =\n";
    }
    ini << "[groups]\nname1 = g\n[objects]\n";
    for (int i = 1; i <= kinds; ++i)
        ini << "name" << i << " = Brick" << i << "\ngroup" << i << " = g\ndata" << i << " = Brick" << i
            << "\n";
    ini.close();
    ItemResource::SetPreviewFunction(&Preview);
    ItemLibrary.Init("", "Item");
    ItemLibrary.LoadItem();

    const int items = static_cast<int>(state.range(0));
    std::vector<std::string> types;
    for (int i = 0; i < items; ++i) types.push_back("Item.Brick" + std::to_string(i % kinds + 1));
    for (auto _ : state) {
        for (const std::string& type : types) {
            ZKT_ITEM block;
            benchmark::DoNotOptimize(Libraries::AccessObjectDataByPath(false, type, &block, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * items);
    ItemLibrary.Clear();
}
BENCHMARK(BM_ItemBlockPerFrame)->Arg(100)->Arg(400);

// Writes an Element library.ini of `count` objects, each with a data entry and one value of its
// own. With `oneName`, every object is named rock, so that each takes the next free rock_NN.
void WriteElementLibrary(int count, bool oneName) {
    std::filesystem::create_directories("Data/Library/Element");
    std::ofstream ini("Data/Library/Element/library.ini");
    ini << "[data]\n";
    for (int i = 1; i <= count; ++i) ini << "data" << i << " = e" << i << ".tga,32,32\n";
    ini << "[groups]\nname1 = g\nvariables1 = \"nSort\",\nvalues1 = \"40\",\n[objects]\n";
    for (int i = 1; i <= count; ++i)
        ini << "name" << i << " = " << (oneName ? std::string("rock") : "e" + std::to_string(i)) << "\ngroup"
            << i << " = g\ndata" << i << " = e" << i << "\nvariables" << i << " = \"nSort\",\nvalues" << i
            << " = \"" << i << "\",\n";
}

void LoadElementLibrary(benchmark::State& state, bool oneName) {
    BenchFolder folder;
    const int count = static_cast<int>(state.range(0));
    WriteElementLibrary(count, oneName);
    for (auto _ : state) {
        Library library;
        library.Init("", "Element");
        library.AddIntVariable("nSort", 50);
        if (!library.LoadElement() || library.Objects().size() != static_cast<size_t>(count)) std::abort();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LibraryLoad(benchmark::State& state) {
    LoadElementLibrary(state, false);
}
BENCHMARK(BM_LibraryLoad)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_LibraryLoadOfOneName(benchmark::State& state) {
    LoadElementLibrary(state, true);
}
BENCHMARK(BM_LibraryLoadOfOneName)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
