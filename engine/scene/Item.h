#pragma once
// An animated sprite drawn every frame over its level's background; the game's pieces are items.
// The draw-cache fields belong to the renderer, which reads and writes them every frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/scene/Object.h"

// The display surface (the display module's type, as platform/Graphics.h names it).
namespace host {
class Surface;
}
using Surface = host::Surface;

class Item : public Object {
  public:
    Item() = default;
    ~Item() override;

    // sName, sType, nScore, sOnPickupSound, vPosition, bVisible.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
    // The library object that sType names; null when there is none.
    LibraryObject* GetLibraryObject(void* unused = nullptr) override;
    void WriteRecord(ObjectRecord& record) override;
    void ReadRecord(const ObjectRecord& record) override;

    int32_t nScore = 0;
    int32_t drawOrder = 0;  // items are drawn in ascending order of it; set by the game
    std::string sOnPickupSound;
    // Draw cache: the sprite sheet, screen position and source rectangle (left, top, right,
    // bottom) of the last draw, and whether the item cache surface holds it as drawn.
    Surface* cacheSurface = nullptr;
    Vector2 cachePosition;
    int32_t cacheSource[4] = {0, 0, 0, 0};
    uint8_t cached = 0;
    // The renderer's reading of sType's item description: the animation and the idle action it
    // plays, read again whenever sType is no longer describedType. The libraries do not change
    // while the game runs, so a description read once holds.
    bool described = false;
    std::string describedType;
    std::string describedAnimation;
    std::string describedAction;
    AnimationState animState;
};
