#pragma once
// A point light that the renderer adds to its level's static light map.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

class Light : public Object {
  public:
    Light();

    // sName, sType, vPosition, bActive, cColor, nRadius, bCastShadow.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
    void WriteRecord(ObjectRecord& record) override;
    void ReadRecord(const ObjectRecord& record) override;

    int32_t cColor = 0xffffff;  // 0x00BBGGRR
    int32_t nRadius = 100;      // reach in pixels
};
