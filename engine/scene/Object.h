#pragma once
// The base of everything that stands in a scene: a name, the type text of the library object it
// was made from ("Element.tree"), a position relative to its parent with a size and a pivot, nine
// flags and an integer, each also a named variable. Scene objects belong to their level.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/ObjectRecord.h"
#include "engine/scene/Variables.h"
#include "platform/Vector2.h"

struct LibraryObject;

class Object : public VariableHolder {
  public:
    Object();
    ~Object() override;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    // sName, sType, nLife, vPosition.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;

    // The library object that the object was made from; none for a plain object.
    virtual LibraryObject* GetLibraryObject(void* unused = nullptr);
    // The rectangle test on the object's own position: left and top edges belong to it, right
    // and bottom edges do not. Never writes `hit`.
    virtual bool HitTest(const Vector2& point, Object** hit);
    // Removes the named child; a plain object has none and reports true.
    virtual bool RemoveChild(const std::string& name);
    virtual void WriteRecord(ObjectRecord& record);
    virtual void ReadRecord(const ObjectRecord& record);

    // sName, or with `full` and a parent: the parent's full name, ".", sName.
    std::string GetName(bool full) const;
    std::string GetType() const { return sType; }
    Vector2 GetWorldPosition() const;
    void SetWorldPosition(const Vector2& position);

    Object* parent = nullptr;  // not owned; only polygon vertices have one
    uint8_t bActive = 1;
    uint8_t bBreakable = 0;
    uint8_t bObstacle = 0;
    uint8_t bLadder = 0;
    uint8_t bWater = 0;
    uint8_t bVisible = 1;
    uint8_t bFlipX = 0;
    uint8_t bFlipY = 0;
    uint8_t bCastShadow = 0;
    std::string sName;
    std::string sType;
    Vector2 vPosition;
    Vector2 vSize;
    Vector2 pivot;
    int32_t nLife = 0;
};

// Object's variables, in the order in which Object::Access compares them. The vectors answer only
// to their parts ("vPosition.x"); pivot and parent are no variables. Derived classes take names
// from here for their Describe lists.
inline constexpr Variable<Object> kObjectVariables[] = {
    {"sName", VariableType::String, &Object::sName},
    {"sType", VariableType::String, &Object::sType},
    {"nLife", VariableType::Int, &Object::nLife},
    {"vPosition", VariableType::Vector, &Object::vPosition},
    {"vSize", VariableType::Vector, &Object::vSize},
    {"bActive", VariableType::Bool, &Object::bActive},
    {"bBreakable", VariableType::Bool, &Object::bBreakable},
    {"bObstacle", VariableType::Bool, &Object::bObstacle},
    {"bLadder", VariableType::Bool, &Object::bLadder},
    {"bWater", VariableType::Bool, &Object::bWater},
    {"bVisible", VariableType::Bool, &Object::bVisible},
    {"bFlipX", VariableType::Bool, &Object::bFlipX},
    {"bFlipY", VariableType::Bool, &Object::bFlipY},
    {"bCastShadow", VariableType::Bool, &Object::bCastShadow},
};

// Splits at the first '.': returns the part before it and gives the part after it through `rest`.
// A text without a dot gives an empty text and the whole text as `rest`.
std::string SplitName(const std::string& text, std::string* rest);
