// The renderer's per-frame item lookup: every drawn item has its ZKT_ITEM block filled through
// its type text, a split at the last dot and two linear searches in the Item library.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/library/ItemResource.h"
#include "engine/library/Library.h"
#include "engine/library/ZktItem.h"

namespace {

bool Preview(const std::string&, const std::string&, Bitmap*) {
    return true;
}

void BM_ItemBlockPerFrame(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "morvessa-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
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
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ItemBlockPerFrame)->Arg(100)->Arg(400);

}  // namespace
