#include "engine/library/ItemResource.h"

#include "host/Files.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Log.h"

namespace {
ItemPreviewFunction s_previewFunction = nullptr;
}

void ItemResource::SetPreviewFunction(ItemPreviewFunction function) {
    s_previewFunction = function;
}

ItemResource::~ItemResource() {
    SetLoaded(false);
}

bool ItemResource::Load(bool load) {
    if (!load) {
        // The block and the loaded mark stay; only a remembered failure is forgotten, so that an
        // explicit release lets the next use read the file again.
        m_failed = false;
        return true;
    }
    if (m_failed) return m_failedResult;

    const std::string path = FilePath();
    IniFile ini;
    if (!ini.Load(path)) {
        Log::Printf("File not found '%s'\n", path.c_str());
        m_bitmap.Create(32, 32, 32);
        m_bitmap.Clear();
        m_failed = true;
        m_failedResult = true;
        return true;
    }
    ini.GetString(m_block.sAnimation, "sAnimation", "item");
    ini.GetString(m_block.sActionOnIdle, "sActionOnIdle", "item");
    ini.GetString(m_block.sSndOnPickup, "sSndOnPickup", "item");

    if (!s_previewFunction || !s_previewFunction(m_block.sAnimation, m_block.sActionOnIdle, &m_bitmap)) {
        m_failed = true;
        m_failedResult = false;
        return false;
    }
    m_loaded = true;
    return true;
}

void* ItemResource::GetData(void* a, void*) {
    auto* block = static_cast<ZKT_ITEM*>(a);
    if (!block) return nullptr;
    block->sAnimation = m_block.sAnimation;
    block->sActionOnIdle = m_block.sActionOnIdle;
    block->sSndOnPickup = m_block.sSndOnPickup;
    return a;
}

void* ItemResource::SetData(void* a, void*) {
    const auto* block = static_cast<const ZKT_ITEM*>(a);
    if (!block) return nullptr;
    m_block.sAnimation = block->sAnimation;
    m_block.sActionOnIdle = block->sActionOnIdle;
    m_block.sSndOnPickup = block->sSndOnPickup;
    const std::string file = m_name + "." + m_extension;
    if (Files::IsSafeRelativeName(file)) {
        const std::string text = "[item]\nsAnimation    = " + m_block.sAnimation +
                                 "\nsActionOnIdle = " + m_block.sActionOnIdle +
                                 "\nsSndOnPickup  = " + m_block.sSndOnPickup + "\n";
        host::ReplaceFile(m_directory + file, text.data(), text.size());
    }
    return a;
}

bool ItemResource::Import(const std::string& sourcePath, const std::string& destinationDirectory) {
    return m_extension == "item" && CopyInto(sourcePath, destinationDirectory);
}

bool ItemResource::DeleteFiles() {
    return DeleteWith({"." + m_extension});
}

Bitmap* ItemResource::GetBitmap() {
    SetLoaded(true);
    return &m_bitmap;
}
