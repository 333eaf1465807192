#include "platform/SurfaceList.h"

#include <algorithm>
#include <string_view>

#include "platform/Log.h"
#include "platform/Names.h"

Surface* SurfaceList::Create(const char* name, int width, int height, int caps) {
    if (!name) name = "";
    ReleaseByName(name);
    Log::Printf("Surface '%s' [%dx%d] ", name, width, height);
    std::unique_ptr<Surface> surface;
    // A negative width becomes a huge unsigned one, which the width check refuses.
    if (!Graphics::CreateSurface(static_cast<unsigned>(width), height, &surface, caps)) return nullptr;
    if (surface->Caps() & host::kCapsSystemMemory)
        Log::Printf("[system]\n");
    else
        Log::Printf("[%s]\n", "vram");
    Surface* result = surface.get();
    m_entries.push_back(SurfaceEntry{std::move(surface), name, width, height});
    return result;
}

Surface* SurfaceList::Find(const char* name, Rect* rect) const {
    if (!name) return nullptr;
    // Looked up by name many times a frame: the name's length is taken once.
    const std::string_view wanted(name);
    for (const SurfaceEntry& entry : m_entries) {
        if (entry.name.size() == wanted.size() && EqualsNoCase(entry.name, wanted)) {
            if (rect) *rect = Rect{0, 0, entry.width, entry.height};
            return entry.surface.get();
        }
    }
    return nullptr;
}

void SurfaceList::Erase(std::vector<SurfaceEntry>::iterator entry) {
    Log::Printf("Release surface '%s'\n", entry->name.c_str());
    m_entries.erase(entry);
}

void SurfaceList::Release(Surface* surface) {
    if (!surface) return;
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [surface](const SurfaceEntry& e) { return e.surface.get() == surface; });
    if (entry != m_entries.end()) Erase(entry);
}

void SurfaceList::ReleaseByName(const char* name) {
    if (!name) return;
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [name](const SurfaceEntry& e) { return EqualsNoCase(e.name, name); });
    if (entry != m_entries.end()) Erase(entry);
}

void SurfaceList::ReleaseAll() {
    m_entries.clear();
}
