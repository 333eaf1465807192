#include "engine/scene/Level.h"

#include "engine/library/Library.h"
#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace {

// Numbers every object that any level creates, so names are unique for the whole run.
uint32_t s_objectCounter = 1;

void DeleteAll(std::vector<Object*>& list) {
    for (Object* object : list) delete object;
    list.clear();
}

constexpr Variable<Level> kVariables[] = {
    {"cAmbient", VariableType::Color, &Level::cAmbient},
    {"bUseParallax", VariableType::Bool, &Level::bUseParallax},
    {"sParallaxName", VariableType::String, &Level::sParallaxName},
};

constexpr auto kDescribed = DescribeList(
    {"sName", "sType", "vSize", "cAmbient", "bUseParallax", "sParallaxName"}, kVariables, kObjectVariables);

}  // namespace

Level::Level() {
    // The game creates and deletes its piece items all the time.
    items.reserve(1000);
}

Level::~Level() {
    Clear();
}

void Level::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Level::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, kVariables, "Level", name, value, set);
}

void Level::Clear() {
    updateCallback = nullptr;
    DeleteAll(elements);
    DeleteAll(items);
    DeleteAll(lights);
    DeleteAll(polygons);
}

std::string Level::MakeObjectName(const std::string& type) {
    const int32_t number = static_cast<int32_t>(s_objectCounter++);
    return type + std::to_string(number);
}

Object* Level::CreateObject(const std::string& type, const std::string& objectName, const Vector2* position) {
    LibraryObject* prototype = Libraries::FindObject(type, objectName);
    Object* object = nullptr;
    std::vector<Object*>* list = nullptr;
    if (type == "Item") {
        object = new Item();
        list = &items;
    } else if (type == "Element") {
        object = new Element();
        list = &elements;
    } else if (type == "Background") {
        backgroundName = objectName;
        return nullptr;
    } else if (type == "Light") {
        object = new Light();
        list = &lights;
    } else if (type == "Polygon") {
        object = new Polygon();
        list = &polygons;
    } else {
        return nullptr;
    }
    object->sName = MakeObjectName(type);
    object->SetVariable("sType", objectName.empty() ? type : type + "." + objectName);
    if (position) object->SetWorldPosition(*position);
    object->vSize = prototype ? prototype->size : Vector2(0, 0);
    object->pivot = prototype ? prototype->hotSpot : Vector2(0, 0);
    list->push_back(object);
    if (prototype) {
        LibraryValues values;
        Libraries::GetObjectVariables(type, objectName, values);
        for (const auto& [variable, value] : values) object->SetVariable(variable, value);
    }
    return object;
}

void Level::DeleteObject(const std::string& name) {
    if (DeleteObjectFromList(polygons, name) || DeleteObjectFromList(elements, name) ||
        DeleteObjectFromList(items, name) || DeleteObjectFromList(lights, name))
        return;
    Log::Printf("ERROR: Unable delete %s\n", name.c_str());
}

bool Level::DeleteObjectFromList(std::vector<Object*>& list, const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string objectPart = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string childPart = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (auto it = list.begin(); it != list.end(); ++it) {
        Object* object = *it;
        if (!EqualsNoCase(object->GetName(true), objectPart)) continue;
        if (!childPart.empty()) {
            object->RemoveChild(childPart);
            return true;
        }
        list.erase(it);
        delete object;
        return true;
    }
    return false;
}
