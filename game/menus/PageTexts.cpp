#include "game/menus/PageTexts.h"

#include <string>
#include <unordered_map>

#include "platform/TextTable.h"

namespace PageTexts {
namespace {
std::unordered_map<std::u16string, const char16_t*>& Kept() {
    static std::unordered_map<std::u16string, const char16_t*> kept;
    return kept;
}
}  // namespace

const char16_t* Get(const char16_t* key) {
    if (!key) return nullptr;
    auto& kept = Kept();
    const auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    const char16_t* text = TextTable::Lookup(key);
    kept.emplace(key, text);
    return text;
}

void Forget() {
    Kept().clear();
}

}  // namespace PageTexts
