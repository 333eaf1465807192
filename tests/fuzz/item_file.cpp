// The Item library's item files on any bytes: the item takes the three texts of the file's [item]
// section exactly as the INI reader reads them, asks for its preview under those names, and always
// gives a bitmap, whether the preview is found or not.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/library/ItemResource.h"
#include "engine/library/ZktItem.h"
#include "fuzz/WorkFolder.h"
#include "platform/IniFile.h"

namespace {

std::string s_askedAnimation;
std::string s_askedAction;
int s_asked = 0;

// Animations of an even name length exist and give a small preview; the others do not.
bool Preview(const std::string& animation, const std::string& action, Bitmap* image) {
    ++s_asked;
    s_askedAnimation = animation;
    s_askedAction = action;
    if (animation.size() % 2 != 0) return false;
    image->Create(4, 3, 32);
    image->Clear();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (EnterNewWorkFolder()) {
        std::filesystem::create_directories("Data/Library/Item");
        ItemResource::SetPreviewFunction(&Preview);
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out("Data/Library/Item/fuzz.item", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    IniFile ini;
    ini.LoadText(text);
    ZKT_ITEM expected;
    ini.GetString(expected.sAnimation, "sAnimation", "item");
    ini.GetString(expected.sActionOnIdle, "sActionOnIdle", "item");
    ini.GetString(expected.sSndOnPickup, "sSndOnPickup", "item");

    ItemResource resource;
    resource.SetPath("Data\\Library\\Item\\fuzz.item");
    s_asked = 0;
    ZKT_ITEM block;
    if (resource.LoadAndGetData(&block, nullptr) != &block) std::abort();
    if (block.sAnimation != expected.sAnimation || block.sActionOnIdle != expected.sActionOnIdle ||
        block.sSndOnPickup != expected.sSndOnPickup)
        std::abort();
    if (s_asked != 1 || s_askedAnimation != expected.sAnimation || s_askedAction != expected.sActionOnIdle)
        std::abort();
    const bool found = expected.sAnimation.size() % 2 == 0;
    if (resource.IsLoaded() != found) std::abort();
    Bitmap* bitmap = resource.GetBitmap();
    if (!bitmap) std::abort();
    if (found && (bitmap->width != 4 || bitmap->height != 3)) std::abort();
    // A failed load is remembered: the preview is not asked again.
    resource.GetBitmap();
    if (!found && s_asked != 1) std::abort();
    return 0;
}
