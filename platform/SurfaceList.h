#pragma once
// Named off-screen surfaces, kept in creation order. Names are unique within one list and compare
// without regard to ASCII case; creating a name that exists releases the old surface first, so
// every pointer to it that a caller kept is invalid from then on. The list owns its surfaces.

#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"

struct SurfaceEntry {
    std::unique_ptr<Surface> surface;
    std::string name;
    int width = 0;
    int height = 0;
};

class SurfaceList {
  public:
    SurfaceList() = default;
    ~SurfaceList() { ReleaseAll(); }
    SurfaceList(const SurfaceList&) = delete;
    SurfaceList& operator=(const SurfaceList&) = delete;

    Surface* Create(const char* name, int width, int height, int caps);
    // The first entry of that name; rect, when given, receives {0, 0, width, height}.
    Surface* Find(const char* name, Rect* rect) const;
    void Release(Surface* surface);
    void ReleaseByName(const char* name);
    void ReleaseAll();

    const std::vector<SurfaceEntry>& Entries() const { return m_entries; }

  private:
    void Erase(std::vector<SurfaceEntry>::iterator entry);

    std::vector<SurfaceEntry> m_entries;
};
