#include "engine/scene/Element.h"

#include <cmath>

#include "engine/library/Library.h"
#include "platform/Bitmap.h"

namespace {

// Truncates toward zero; false for a value that has no int64 (NaN, infinite, huge).
bool Truncate(float value, int64_t* out) {
    if (!(std::fabs(value) < 9.0e18f)) return false;
    *out = static_cast<int64_t>(value);
    return true;
}

}  // namespace

void Element::Describe(std::vector<VariableDecl>& list) {
    list.push_back({"sName", VariableType::String, {}});
    list.push_back({"sType", VariableType::String, {}});
    list.push_back({"vPosition", VariableType::Vector, {}});
    list.push_back({"nSort", VariableType::Int, {}});
    list.push_back({"bFirstPlane", VariableType::Bool, {}});
    list.push_back({"bVisible", VariableType::Bool, {}});
    list.push_back({"nOpaque", VariableType::Int, {}});
    list.push_back({"bFlipX", VariableType::Bool, {}});
    list.push_back({"bFlipY", VariableType::Bool, {}});
    list.push_back({"bBreakable", VariableType::Bool, {}});
    list.push_back({"nLife", VariableType::Int, {}});
}

bool Element::Access(const std::string& name, std::string* value, bool set) {
    int32_t* field = name == "nSort" ? &nSort : name == "nOpaque" ? &nOpaque : nullptr;
    if (field) {
        if (set) ParseInt(field, *value);
        else FormatInt(*field, value);
        return true;
    }
    if (name == "bFirstPlane") {
        if (set) ParseBool(&bFirstPlane, *value);
        else FormatBool(bFirstPlane, value);
        return true;
    }
    if (Object::Access(name, value, set)) return true;
    LogNotFound(name, "Element");
    return false;
}

bool Element::HitTest(const Vector2& point, Object** hit) {
    if (!Object::HitTest(point, hit)) return false;
    const Vector2 world = GetWorldPosition();
    int64_t pointX = 0, pointY = 0, cornerX = 0, cornerY = 0;
    if (!Truncate(point.x, &pointX) || !Truncate(point.y, &pointY) || !Truncate(world.x - pivot.x, &cornerX) ||
        !Truncate(world.y - pivot.y, &cornerY))
        return false;
    return AlphaHit(Libraries::GetObjectBitmapByPath(sType), pointX - cornerX, pointY - cornerY);
}

bool Element::AlphaHit(const Bitmap* bitmap, int64_t column, int64_t row) {
    // The rectangle is the library object's size, which need not match its image: only a pixel
    // that the image has can be tested.
    if (!bitmap || bitmap->bpp != 32 || !bitmap->pixels) return false;
    if (column < 0 || row < 0 || column >= bitmap->width || row >= bitmap->height) return false;
    const uint8_t* pixel = bitmap->pixels + (row * bitmap->width + column) * 4;
    return pixel[3] > 25;
}

void Element::WriteRecord(ObjectRecord& record) {
    Object::WriteRecord(record);
    record.SetU16(ObjectRecord::kSort, static_cast<uint16_t>(nSort));
    record.SetU16(ObjectRecord::kOpaque, static_cast<uint16_t>(nOpaque));
    if (bFirstPlane) record.bytes[ObjectRecord::kFlags2] |= 1u << 2;
    else record.bytes[ObjectRecord::kFlags2] &= static_cast<uint8_t>(~(1u << 2));
}

void Element::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    nSort = record.I16(ObjectRecord::kSort);
    nOpaque = record.U16(ObjectRecord::kOpaque);
    bFirstPlane = (record.bytes[ObjectRecord::kFlags2] >> 2) & 1;
}
