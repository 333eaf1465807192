#pragma once
// The description of an item held by the Item library: the sprite animation that draws it, the
// action the renderer plays for it, and a pickup sound that is carried along.

#include <string>
#include <vector>

#include "engine/scene/Variables.h"

class ZKT_ITEM : public VariableHolder {
  public:
    std::string sAnimation;
    std::string sActionOnIdle;
    std::string sSndOnPickup;

    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
};
