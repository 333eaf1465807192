// The library reader over any library.ini: whatever the text holds, reading it and asking the
// library for every object's values and data must stay in bounds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/library/Library.h"
#include "engine/library/ZktItem.h"
#include "fuzz/WorkFolder.h"

namespace {

// The fuzzer works in a folder of its own, which holds the library tree.
void EnterWorkFolder() {
    if (!EnterNewWorkFolder()) return;
    for (const char* name : {"Element", "Light", "Item", "AniGifs"})
        std::filesystem::create_directories(std::string("Data/Library/") + name);
}

void Exercise(Library& library) {
    for (const LibraryObject& object : library.Objects()) {
        LibraryValues values;
        library.GetObjectVariables(object.name, values);
        library.GetObjectBitmap(object.name);
        ZKT_ITEM item;
        int32_t count = 0;
        void* a = library.Name() == "Item" ? static_cast<void*>(&item) : nullptr;
        library.AccessObjectData(false, object.name, a, library.Name() == "AniGifs" ? &count : nullptr);
        library.ReleaseObjectData(object.name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterWorkFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items;
    ParseValueList(text, &items);

    struct Kind {
        const char* name;
        bool (Library::*load)();
    };
    const Kind kinds[] = {{"Element", &Library::LoadElement},
                          {"Light", &Library::LoadLight},
                          {"Item", &Library::LoadItem},
                          {"AniGifs", &Library::LoadAniGif}};
    for (const Kind& kind : kinds) {
        {
            std::ofstream out(std::string("Data/Library/") + kind.name + "/library.ini", std::ios::binary);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        Library library;
        library.Init("", kind.name);
        library.AddBoolVariable("bVisible", true);
        library.AddIntVariable("nSort", 50);
        library.AddVariableDecl(VariableDecl{"cColor", VariableType::Color, {"0xffffff"}});
        if (!(library.*kind.load)()) std::abort();
        Exercise(library);
    }
    return 0;
}
