#include "engine/scene/Object.h"

namespace {

// The eight flags of record byte 92, bit by bit.
uint8_t Object::*const kRecordFlags[] = {&Object::bActive, &Object::bBreakable, &Object::bObstacle,
                                         &Object::bLadder, &Object::bWater,     &Object::bVisible,
                                         &Object::bFlipX,  &Object::bFlipY};

constexpr auto kDescribed = DescribeList({"sName", "sType", "nLife", "vPosition"}, kObjectVariables);

}  // namespace

Object::Object() {
    vPosition = Vector2(0, 0);
    vSize = Vector2(1, 1);
    pivot = Vector2(0, 0);
}

Object::~Object() = default;

void Object::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Object::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<VariableHolder>(*this, kObjectVariables, "Object", name, value, set);
}

LibraryObject* Object::GetLibraryObject(void*) {
    return nullptr;
}

bool Object::HitTest(const Vector2& point, Object**) {
    const float left = vPosition.x - pivot.x;
    const float top = vPosition.y - pivot.y;
    return left <= point.x && point.x < left + vSize.x && top <= point.y && point.y < top + vSize.y;
}

bool Object::RemoveChild(const std::string&) {
    return true;
}

void Object::WriteRecord(ObjectRecord& record) {
    record = ObjectRecord();
    record.SetU32(ObjectRecord::kRecordSize, ObjectRecord::kSize);
    record.SetText(ObjectRecord::kName, GetName(true));
    record.SetText(ObjectRecord::kType, sType);
    record.SetF32(ObjectRecord::kPositionX, vPosition.x);
    record.SetF32(ObjectRecord::kPositionY, vPosition.y);
    record.SetU16(ObjectRecord::kLife, static_cast<uint16_t>(nLife));
    uint8_t flags = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (this->*kRecordFlags[bit]) flags |= static_cast<uint8_t>(1u << bit);
    record.bytes[ObjectRecord::kFlags] = flags;
    record.bytes[ObjectRecord::kFlags2] = bCastShadow ? 1 : 0;
}

void Object::ReadRecord(const ObjectRecord& record) {
    sName = record.Text(ObjectRecord::kName);
    sType = record.Text(ObjectRecord::kType);
    vPosition.x = record.F32(ObjectRecord::kPositionX);
    vPosition.y = record.F32(ObjectRecord::kPositionY);
    nLife = record.U16(ObjectRecord::kLife);
    const uint8_t flags = record.bytes[ObjectRecord::kFlags];
    for (int bit = 0; bit < 8; ++bit) this->*kRecordFlags[bit] = (flags >> bit) & 1;
    bCastShadow = record.bytes[ObjectRecord::kFlags2] & 1;
}

std::string Object::GetName(bool full) const {
    if (!full || !parent) return sName;
    return parent->GetName(true) + "." + sName;
}

Vector2 Object::GetWorldPosition() const {
    if (!parent) return vPosition;
    const Vector2 base = parent->GetWorldPosition();
    return Vector2(vPosition.x + base.x, vPosition.y + base.y);
}

void Object::SetWorldPosition(const Vector2& position) {
    if (!parent) {
        vPosition = position;
        return;
    }
    const Vector2 base = parent->GetWorldPosition();
    vPosition = Vector2(position.x - base.x, position.y - base.y);
}

std::string SplitName(const std::string& text, std::string* rest) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        if (rest) *rest = text;
        return std::string();
    }
    if (rest) *rest = text.substr(dot + 1);
    return text.substr(0, dot);
}
