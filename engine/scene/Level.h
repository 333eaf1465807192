#pragma once
// A level: one scene of an episode and one page of the game. It owns the scene objects of its four
// lists, names every object it creates after its type with a number counted over the whole run,
// and holds the three callbacks through which the game runs the page: one update per frame, one
// draw after the layers and before the items, one draw after the items.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

class Episode;
class Level;
class EpisodeLoadReport;
// The display surface (the display module's type, as platform/Graphics.h names it).
namespace host {
class Surface;
}
using Surface = host::Surface;

// The context of one frame, valid only during the update callback.
struct FrameInfo {
    float elapsedSeconds = 0;  // milliseconds since the previous frame times 0.001
    Episode* episode = nullptr;
    Level* level = nullptr;
};

using LevelUpdateCallback = void (*)(int32_t elapsedMilliseconds, FrameInfo* frame);
using LevelDrawCallback = void (*)(Surface* target);

class Level : public Object {
  public:
    Level();
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // sName, sType, vSize, cAmbient, bUseParallax, sParallaxName.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;

    // Clears the update callback and deletes every object (elements, items, lights, polygons).
    void Clear();
    // The type text followed by the run's object counter, which then advances.
    static std::string MakeObjectName(const std::string& type);
    // Makes a scene object of type "Item", "Element", "Light" or "Polygon" from the library
    // object `objectName` of the library `type`, at `position` (level coordinates). The type
    // "Background" sets backgroundName instead; every other type makes nothing. Null when no
    // object was made.
    Object* CreateObject(const std::string& type, const std::string& objectName, const Vector2* position);
    // Deletes the object of this name (ignoring case) from the first list that holds it, in the
    // order polygons, elements, items, lights; "A.B" asks the object A to remove its child B.
    void DeleteObject(const std::string& name);
    static bool DeleteObjectFromList(std::vector<Object*>& list, const std::string& name);

    // Fills the level from one level record of an episode file, `length` bytes that the caller
    // has checked to lie inside the file. Damage inside the record is reported to `report` and
    // skipped. Returns the record length.
    int32_t LoadScene(const uint8_t* record, uint32_t length, EpisodeLoadReport* report);

    LevelUpdateCallback updateCallback = nullptr;
    LevelDrawCallback drawAfterCallback = nullptr;
    LevelDrawCallback drawBeforeCallback = nullptr;
    std::string backgroundName;  // object of the Background library; empty for none
    uint8_t bUseParallax = 0;
    std::string sParallaxName;
    // Owned; deleted through their virtual destructor.
    std::vector<Object*> elements;
    std::vector<Object*> items;
    std::vector<Object*> lights;
    std::vector<Object*> polygons;
    int32_t cAmbient = 0x202020;  // 0x00BBGGRR
};
