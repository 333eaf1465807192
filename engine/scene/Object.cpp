#include "engine/scene/Object.h"

namespace {

// The eight flags of record byte 92, bit by bit.
uint8_t Object::*const kRecordFlags[] = {&Object::bActive, &Object::bBreakable, &Object::bObstacle,
                                         &Object::bLadder, &Object::bWater,     &Object::bVisible,
                                         &Object::bFlipX,  &Object::bFlipY};

struct FlagName {
    const char* name;
    uint8_t Object::*field;
};
const FlagName kFlagNames[] = {{"bActive", &Object::bActive}, {"bBreakable", &Object::bBreakable},
                               {"bObstacle", &Object::bObstacle}, {"bLadder", &Object::bLadder},
                               {"bWater", &Object::bWater},     {"bVisible", &Object::bVisible},
                               {"bFlipX", &Object::bFlipX},     {"bFlipY", &Object::bFlipY},
                               {"bCastShadow", &Object::bCastShadow}};

void AccessFloat(float* field, std::string* value, bool set) {
    if (set) VariableHolder::ParseFloat(field, *value);
    else VariableHolder::FormatFloat(*field, value);
}

}  // namespace

Object::Object() {
    vPosition = Vector2(0, 0);
    vSize = Vector2(1, 1);
    pivot = Vector2(0, 0);
}

Object::~Object() = default;

void Object::Describe(std::vector<VariableDecl>& list) {
    list.push_back({"sName", VariableType::String, {}});
    list.push_back({"sType", VariableType::String, {}});
    list.push_back({"nLife", VariableType::Int, {}});
    list.push_back({"vPosition", VariableType::Vector, {}});
}

bool Object::Access(const std::string& name, std::string* value, bool set) {
    if (name == "sName") {
        if (set) sName = *value;
        else *value = sName;
        return true;
    }
    if (name == "sType") {
        if (set) sType = *value;
        else *value = sType;
        return true;
    }
    if (name == "nLife") {
        if (set) ParseInt(&nLife, *value);
        else FormatInt(nLife, value);
        return true;
    }
    if (name == "vPosition.x") return AccessFloat(&vPosition.x, value, set), true;
    if (name == "vPosition.y") return AccessFloat(&vPosition.y, value, set), true;
    if (name == "vSize.x") return AccessFloat(&vSize.x, value, set), true;
    if (name == "vSize.y") return AccessFloat(&vSize.y, value, set), true;
    for (const auto& flag : kFlagNames) {
        if (name != flag.name) continue;
        if (set) ParseBool(&(this->*flag.field), *value);
        else FormatBool(this->*flag.field, value);
        return true;
    }
    if (VariableHolder::Access(name, value, set)) return true;
    LogNotFound(name, "Object");
    return false;
}

LibraryObject* Object::GetLibraryObject(void*) { return nullptr; }

bool Object::HitTest(const Vector2& point, Object**) {
    const float left = vPosition.x - pivot.x;
    const float top = vPosition.y - pivot.y;
    return left <= point.x && point.x < left + vSize.x && top <= point.y && point.y < top + vSize.y;
}

bool Object::RemoveChild(const std::string&) { return true; }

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
