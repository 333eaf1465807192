#include "engine/library/ZktItem.h"

void ZKT_ITEM::Describe(std::vector<VariableDecl>& list) {
    list.push_back(VariableDecl{"sAnimation", VariableType::AnimationName, {}});
    list.push_back(VariableDecl{"sActionOnIdle", VariableType::String, {}});
    list.push_back(VariableDecl{"sSndOnPickup", VariableType::String, {}});
}

bool ZKT_ITEM::Access(const std::string& name, std::string* value, bool set) {
    std::string* field = nullptr;
    if (name == "sAnimation")
        field = &sAnimation;
    else if (name == "sActionOnIdle")
        field = &sActionOnIdle;
    else if (name == "sSndOnPickup")
        field = &sSndOnPickup;
    if (field) {
        if (set)
            *field = *value;
        else
            *value = *field;
        return true;
    }
    if (VariableHolder::Access(name, value, set)) return true;
    LogNotFound(name, "ZKT_ITEM");
    return false;
}
