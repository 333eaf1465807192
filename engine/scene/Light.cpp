#include "engine/scene/Light.h"

namespace {

constexpr Variable<Light> kVariables[] = {
    {"cColor", VariableType::Color, &Light::cColor},
    {"nRadius", VariableType::Int, &Light::nRadius},
};

constexpr auto kDescribed =
    DescribeList({"sName", "sType", "vPosition", "bActive", "cColor", "nRadius", "bCastShadow"}, kVariables,
                 kObjectVariables);

}  // namespace

Light::Light() {
    bCastShadow = 1;
}

void Light::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Light::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, kVariables, "Light", name, value, set);
}

void Light::WriteRecord(ObjectRecord& record) {
    Object::WriteRecord(record);
    record.SetU32(ObjectRecord::kColor, static_cast<uint32_t>(cColor));
    record.SetU16(ObjectRecord::kRadius, static_cast<uint16_t>(nRadius));
}

void Light::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    cColor = static_cast<int32_t>(record.U32(ObjectRecord::kColor));
    nRadius = record.U16(ObjectRecord::kRadius);
}
