#include "engine/library/ZktItem.h"

namespace {

constexpr Variable<ZKT_ITEM> kVariables[] = {
    {"sAnimation", VariableType::AnimationName, &ZKT_ITEM::sAnimation},
    {"sActionOnIdle", VariableType::String, &ZKT_ITEM::sActionOnIdle},
    {"sSndOnPickup", VariableType::String, &ZKT_ITEM::sSndOnPickup},
};

constexpr auto kDescribed = DescribeList({"sAnimation", "sActionOnIdle", "sSndOnPickup"}, kVariables);

}  // namespace

void ZKT_ITEM::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool ZKT_ITEM::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<VariableHolder>(*this, kVariables, "ZKT_ITEM", name, value, set);
}
