#include "engine/scene/Item.h"

#include "engine/library/Library.h"

namespace {

constexpr Variable<Item> kVariables[] = {
    {"nScore", VariableType::Int, &Item::nScore},
    {"sOnPickupSound", VariableType::String, &Item::sOnPickupSound},
};

constexpr auto kDescribed = DescribeList(
    {"sName", "sType", "nScore", "sOnPickupSound", "vPosition", "bVisible"}, kVariables, kObjectVariables);

}  // namespace

Item::~Item() = default;

void Item::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Item::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, kVariables, "Item", name, value, set);
}

LibraryObject* Item::GetLibraryObject(void*) {
    return Libraries::FindObjectByPath(sType);
}

void Item::WriteRecord(ObjectRecord& record) {
    Object::WriteRecord(record);
    record.SetU16(ObjectRecord::kScore, static_cast<uint16_t>(nScore));
}

void Item::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    nScore = record.U16(ObjectRecord::kScore);
}
