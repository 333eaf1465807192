#include "engine/scene/Item.h"

#include "engine/library/Library.h"

Item::~Item() = default;

void Item::Describe(std::vector<VariableDecl>& list) {
    list.push_back({"sName", VariableType::String, {}});
    list.push_back({"sType", VariableType::String, {}});
    list.push_back({"nScore", VariableType::Int, {}});
    list.push_back({"sOnPickupSound", VariableType::String, {}});
    list.push_back({"vPosition", VariableType::Vector, {}});
    list.push_back({"bVisible", VariableType::Bool, {}});
}

bool Item::Access(const std::string& name, std::string* value, bool set) {
    if (name == "nScore") {
        if (set) ParseInt(&nScore, *value);
        else FormatInt(nScore, value);
        return true;
    }
    if (name == "sOnPickupSound") {
        if (set) sOnPickupSound = *value;
        else *value = sOnPickupSound;
        return true;
    }
    if (Object::Access(name, value, set)) return true;
    LogNotFound(name, "Item");
    return false;
}

LibraryObject* Item::GetLibraryObject(void*) { return Libraries::FindObjectByPath(sType); }

void Item::WriteRecord(ObjectRecord& record) {
    Object::WriteRecord(record);
    record.SetU16(ObjectRecord::kScore, static_cast<uint16_t>(nScore));
}

void Item::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    nScore = record.U16(ObjectRecord::kScore);
}
