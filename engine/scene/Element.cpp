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

constexpr Variable<Element> kVariables[] = {
    {"nSort", VariableType::Int, &Element::nSort},
    {"nOpaque", VariableType::Int, &Element::nOpaque},
    {"bFirstPlane", VariableType::Bool, &Element::bFirstPlane},
};

constexpr auto kDescribed = DescribeList({"sName", "sType", "vPosition", "nSort", "bFirstPlane", "bVisible",
                                          "nOpaque", "bFlipX", "bFlipY", "bBreakable", "nLife"},
                                         kVariables, kObjectVariables);

}  // namespace

void Element::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Element::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, kVariables, "Element", name, value, set);
}

bool Element::HitTest(const Vector2& point, Object** hit) {
    if (!Object::HitTest(point, hit)) return false;
    const Vector2 world = GetWorldPosition();
    int64_t pointX = 0, pointY = 0, cornerX = 0, cornerY = 0;
    if (!Truncate(point.x, &pointX) || !Truncate(point.y, &pointY) ||
        !Truncate(world.x - pivot.x, &cornerX) || !Truncate(world.y - pivot.y, &cornerY))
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
    if (bFirstPlane)
        record.bytes[ObjectRecord::kFlags2] |= 1u << 2;
    else
        record.bytes[ObjectRecord::kFlags2] &= static_cast<uint8_t>(~(1u << 2));
}

void Element::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    nSort = record.I16(ObjectRecord::kSort);
    nOpaque = record.U16(ObjectRecord::kOpaque);
    bFirstPlane = (record.bytes[ObjectRecord::kFlags2] >> 2) & 1;
}
