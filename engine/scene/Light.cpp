#include "engine/scene/Light.h"

Light::Light() { bCastShadow = 1; }

void Light::Describe(std::vector<VariableDecl>& list) {
    list.push_back({"sName", VariableType::String, {}});
    list.push_back({"sType", VariableType::String, {}});
    list.push_back({"vPosition", VariableType::Vector, {}});
    list.push_back({"bActive", VariableType::Bool, {}});
    list.push_back({"cColor", VariableType::Color, {}});
    list.push_back({"nRadius", VariableType::Int, {}});
    list.push_back({"bCastShadow", VariableType::Bool, {}});
}

bool Light::Access(const std::string& name, std::string* value, bool set) {
    int32_t* field = name == "cColor" ? &cColor : name == "nRadius" ? &nRadius : nullptr;
    if (field) {
        if (set) ParseInt(field, *value);
        else FormatInt(*field, value);
        return true;
    }
    if (Object::Access(name, value, set)) return true;
    LogNotFound(name, "Light");
    return false;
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
