#pragma once
// A static image drawn once into its level's pre-rendered background.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

class Bitmap;

class Element : public Object {
  public:
    Element() = default;

    // sName, sType, vPosition, nSort, bFirstPlane, bVisible, nOpaque, bFlipX, bFlipY,
    // bBreakable, nLife.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
    // The rectangle test, then the alpha of the library image's pixel under the point.
    bool HitTest(const Vector2& point, Object** hit) override;
    void WriteRecord(ObjectRecord& record) override;
    void ReadRecord(const ObjectRecord& record) override;

    // The alpha test on one image: the pixel at (column, row) of a 32-bit bitmap has an alpha
    // above 25. A point outside the bitmap, or a bitmap of another depth, is no hit.
    static bool AlphaHit(const Bitmap* bitmap, int64_t column, int64_t row);

    uint8_t bFirstPlane = 0;
    int32_t nSort = 50;     // carried only; elements are drawn in list order
    int32_t nOpaque = 100;  // opacity in percent
};
