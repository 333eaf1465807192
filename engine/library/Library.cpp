#include "engine/library/Library.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/library/AniGifResource.h"
#include "engine/library/BackgroundResource.h"
#include "engine/library/ElementResource.h"
#include "engine/library/ItemResource.h"
#include "engine/library/LightResource.h"
#include "engine/scene/WriteBack.h"
#include "host/Files.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Log.h"

namespace {

std::string Numbered(const char* word, int n) {
    return word + std::to_string(n);
}

// A decimal number as atoi reads it, held to the int range.
int ReadNumber(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// "file,width,height": cut at commas, runs of commas counting as one. A missing number is 0.
void SplitDataValue(const std::string& value, std::string* file, int* width, int* height) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < value.size() && fields.size() < 3) {
        while (i < value.size() && value[i] == ',') ++i;
        if (i >= value.size()) break;
        const size_t end = value.find(',', i);
        fields.push_back(value.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? value.size() : end;
    }
    fields.resize(3);
    *file = fields[0];
    *width = ReadNumber(fields[1]);
    *height = ReadNumber(fields[2]);
}

template <class R>
std::unique_ptr<Resource> Make() {
    return std::make_unique<R>();
}

// A size as an integer, truncated toward zero and held to the int range.
int TruncatedSize(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// One line of the canonical form: "key = value" and the line end, which is CR LF on disk.
void Line(std::string& text, const std::string& key, const std::string& value) {
    text += key;
    text += " = ";
    text += value;
    text += "\r\n";
}

// A list item in double quotes followed by a comma; an empty value becomes <null>.
void Item(std::string& list, const std::string& item) {
    list += '"';
    list += item.empty() ? "<null>" : item;
    list += "\",";
}

void ListLines(std::string& text, int n, const LibraryValues& pairs) {
    std::string variables, values;
    for (const auto& [variable, value] : pairs) {
        variables += '"' + variable + "\",";
        Item(values, value);
    }
    Line(text, Numbered("variables", n), variables);
    Line(text, Numbered("values", n), values);
}

std::string CanonicalText(Library& library) {
    std::string text = "[data]\r\n";
    Line(text, "size", std::to_string(library.Data().size()));
    int n = 0;
    for (const LibraryData& data : library.Data()) {
        const Resource& resource = *data.resource;
        const Vector2& size = resource.KnownSize();
        Line(text, Numbered("data", ++n),
             resource.Name() + "." + resource.Extension() + "," + std::to_string(TruncatedSize(size.x)) +
                 "," + std::to_string(TruncatedSize(size.y)));
    }

    text += "\r\n[groups]\r\n";
    Line(text, "size", std::to_string(library.Groups().size()));
    n = 0;
    for (const LibraryGroup& group : library.Groups()) {
        Line(text, Numbered("name", ++n), group.name);
        ListLines(text, n, group.values);
        text += "\r\n";
    }

    text += "\r\n[objects]\r\n";
    Line(text, "size", std::to_string(library.Objects().size()));
    n = 0;
    for (const LibraryObject& object : library.Objects()) {
        // Only the values that differ from the group's; a variable the group lacks counts as
        // empty there.
        const LibraryGroup* group = library.FindGroup(object.group);
        LibraryValues own;
        for (const auto& pair : object.values) {
            const std::string* groupValue = nullptr;
            if (group)
                for (const auto& groupPair : group->values)
                    if (groupPair.first == pair.first) {
                        groupValue = &groupPair.second;
                        break;
                    }
            if (pair.second != (groupValue ? *groupValue : std::string())) own.push_back(pair);
        }
        Line(text, Numbered("name", ++n), object.name);
        Line(text, Numbered("group", n), object.group);
        Line(text, Numbered("data", n), object.dataName);
        ListLines(text, n, own);
        text += "\r\n";
    }
    return text;
}

}  // namespace

void ParseValueList(const std::string& text, std::vector<std::string>* items) {
    items->clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of("\",", i);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of("\",", start);
        if (end == std::string::npos) end = text.size();
        items->push_back(text.substr(start, end - start));
        i = end;
    }
}

Library::~Library() {
    // Only the entries go: a library is destroyed during the program's exit, when the file layer
    // and the log that a save needs may be gone already. Libraries::Shutdown saves.
    Empty();
}

bool Library::Init(const std::string& baseDirectory, const std::string& name) {
    // A library is always set up from scratch, so that setting the libraries up a second time
    // (tests do) does not repeat their declarations and entries.
    Empty();
    m_declarations.clear();
    m_changed = false;
    m_name = name;
    m_directory = "Data\\Library\\" + name + "\\";
    m_fullDirectory = baseDirectory + m_directory;
    return true;
}

bool Library::AddBoolVariable(const std::string& name, bool value) {
    VariableDecl decl;
    decl.name = name;
    decl.type = VariableType::Bool;
    decl.values.push_back(value ? "true" : "false");
    m_declarations.push_back(std::move(decl));
    return true;
}

bool Library::AddIntVariable(const std::string& name, int value) {
    VariableDecl decl;
    decl.name = name;
    decl.type = VariableType::Int;
    decl.values.push_back(std::to_string(value));
    m_declarations.push_back(std::move(decl));
    return true;
}

bool Library::AddVariableDecl(const VariableDecl& decl) {
    for (const auto& existing : m_declarations)
        if (existing.name == decl.name) return true;
    m_declarations.push_back(decl);
    return true;
}

bool Library::LoadElement() {
    return LoadWith(&Make<ElementResource>);
}
bool Library::LoadBackground() {
    return LoadWith(&Make<BackgroundResource>);
}
bool Library::LoadLight() {
    return LoadWith(&Make<LightResource>);
}
bool Library::LoadAniGif() {
    return LoadWith(&Make<AniGifResource>);
}
bool Library::LoadItem() {
    return LoadWith(&Make<ItemResource>);
}

bool Library::LoadWith(ResourceFactory factory) {
    const std::string path = m_directory + "library.ini";
    IniFile ini;
    uint64_t refusedSize = 0;
    const bool read = ini.Load(path, kMaxFileBytes, &refusedSize);
    if (refusedSize > 0)
        Log::Printf("Library: '%s' is larger than any library needs (%llu bytes): refused\n", path.c_str(),
                    static_cast<unsigned long long>(refusedSize));
    if (!read) {
        if (refusedSize == 0) Log::Printf("Library: failed to open '%s'\n", path.c_str());
        return false;
    }
    // Any text parses: a file whose entries all lie outside a library's sections is no library,
    // and reads as an empty one. (An empty library has no entries at all.)
    const auto& sections = ini.Sections();
    if (!sections.empty() && std::none_of(sections.begin(), sections.end(), [](const IniSection& section) {
            return section.name == "data" || section.name == "groups" || section.name == "objects";
        }))
        Log::Printf("Library: '%s' holds none of the sections data, groups and objects\n", path.c_str());

    std::string value;
    for (int n = 1; ini.GetString(value, Numbered("data", n), "data"); ++n) {
        std::string file;
        int width = 0, height = 0;
        SplitDataValue(value, &file, &width, &height);
        // The file is joined to the library's folder, so one that could leave it is refused. An
        // empty file stays an entry of its own, as every data line makes one, and names no file.
        if (!file.empty() && !Files::IsSafeRelativeName(file)) {
            Log::Printf("Library: refused data file '%s' in '%s'\n", file.c_str(), path.c_str());
            continue;
        }
        std::unique_ptr<Resource> resource = factory();
        resource->SetPath(m_directory + file);
        Vector2 size;
        size.x = static_cast<float>(width);
        size.y = static_cast<float>(height);
        resource->SetKnownSize(size);
        AddData(std::move(resource));
    }

    std::vector<std::string> variables, values;
    auto readLists = [&](const char* section, int n) {
        std::string text;
        if (!ini.GetString(text, Numbered("variables", n), section)) text.clear();
        ParseValueList(text, &variables);
        if (!ini.GetString(text, Numbered("values", n), section)) text.clear();
        ParseValueList(text, &values);
    };

    std::string name;
    for (int n = 1; ini.GetString(name, Numbered("name", n), "groups"); ++n) {
        readLists("groups", n);
        if (name.empty()) continue;
        AddGroup(name);
        for (size_t i = 0; i < variables.size() && i < values.size(); ++i)
            GroupVariable(name, variables[i], &values[i], true);
    }

    for (int n = 1; ini.GetString(name, Numbered("name", n), "objects"); ++n) {
        std::string group, dataName;
        if (!ini.GetString(group, Numbered("group", n), "objects")) group.clear();
        if (!ini.GetString(dataName, Numbered("data", n), "objects")) dataName.clear();
        readLists("objects", n);
        AddObject(name, group, dataName);
        for (size_t i = 0; i < variables.size() && i < values.size(); ++i)
            ObjectVariable(name, variables[i], &values[i], true);
    }
    return true;
}

bool Library::AddGroup(const std::string& name) {
    if (name.empty() || FindGroup(name)) return false;
    LibraryGroup group;
    group.name = name;
    for (const auto& decl : m_declarations) {
        std::string value;
        if (decl.type == VariableType::Color)
            value = "0x000000";
        else if (!decl.values.empty())
            value = decl.values.front();
        group.values.emplace_back(decl.name, std::move(value));
    }
    m_groupIndex.emplace(group.name, m_groups.size());
    m_groups.push_back(std::move(group));
    m_changed = true;
    return true;
}

std::string Library::AddObject(const std::string& name, const std::string& groupName,
                               const std::string& dataName) {
    const LibraryGroup* group = FindGroup(groupName);
    if (!group) return std::string();

    // The first free candidate of name, name_01, name_02, ...; the search starts behind the
    // candidates that an earlier search found taken.
    std::string unique = name;
    if (FindObject(unique)) {
        int& k = m_nextSuffix.try_emplace(name, 1).first->second;
        do {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%02d", k++);
            unique = name + suffix;
        } while (FindObject(unique));
    }

    LibraryObject object;
    object.name = unique;
    object.group = group->name;
    object.library = m_name;
    object.values = group->values;
    object.size.x = 1.0f;
    object.size.y = 1.0f;
    object.hotSpot.x = 0.0f;
    object.hotSpot.y = 0.0f;
    LibraryData* data = dataName.empty() ? nullptr : FindData(dataName);
    if (data) {
        object.dataName = dataName;
        object.size = data->resource->GetSize();
        object.hotSpot = data->resource->HotSpot();
    }
    m_objectIndex.emplace(unique, m_objects.size());
    m_objects.push_back(std::move(object));
    m_changed = true;
    return unique;
}

LibraryData* Library::AddData(std::unique_ptr<Resource> resource) {
    if (!resource) return nullptr;
    m_dataIndex.emplace(resource->Name(), m_data.size());
    m_data.push_back(LibraryData{std::move(resource)});
    return &m_data.back();
}

namespace {
template <class Entry>
Entry* Indexed(std::vector<Entry>& entries, const std::unordered_map<std::string, size_t>& index,
               const std::string& name) {
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &entries[found->second];
}
}  // namespace

LibraryGroup* Library::FindGroup(const std::string& name) {
    return Indexed(m_groups, m_groupIndex, name);
}

LibraryData* Library::FindData(const std::string& name) {
    return Indexed(m_data, m_dataIndex, name);
}

LibraryObject* Library::FindObject(const std::string& name) {
    return Indexed(m_objects, m_objectIndex, name);
}

namespace {
void AccessPair(LibraryValues& values, const std::string& variable, std::string* value, bool set) {
    for (auto& pair : values) {
        if (pair.first != variable) continue;
        if (set)
            pair.second = *value;
        else
            *value = pair.second;
        return;
    }
}
}  // namespace

void Library::GroupVariable(const std::string& name, const std::string& variable, std::string* value,
                            bool set) {
    if (LibraryGroup* group = FindGroup(name)) AccessPair(group->values, variable, value, set);
}

void Library::ObjectVariable(const std::string& name, const std::string& variable, std::string* value,
                             bool set) {
    if (LibraryObject* object = FindObject(name)) AccessPair(object->values, variable, value, set);
}

void Library::GetObjectVariables(const std::string& objectName, LibraryValues& values) {
    values.clear();
    if (const LibraryObject* object = FindObject(objectName)) values = object->values;
}

LibraryData* Library::FindObjectData(const std::string& objectName) {
    const LibraryObject* object = FindObject(objectName);
    if (!object || object->dataName.empty()) return nullptr;
    return FindData(object->dataName);
}

Bitmap* Library::GetObjectBitmap(const std::string& objectName) {
    LibraryData* data = FindObjectData(objectName);
    if (!data) return nullptr;
    Bitmap* bitmap = data->resource->GetBitmap();
    if (!bitmap || bitmap->width == 0) return nullptr;
    return bitmap;
}

bool Library::ReleaseObjectData(const std::string& objectName) {
    if (!FindObject(objectName)) return false;
    if (LibraryData* data = FindObjectData(objectName)) data->resource->SetLoaded(false);
    return true;
}

void* Library::AccessObjectData(bool set, const std::string& objectName, void* a, void* b) {
    LibraryData* data = FindObjectData(objectName);
    if (!data) return nullptr;
    return set ? data->resource->LoadAndSetData(a, b) : data->resource->LoadAndGetData(a, b);
}

void Library::Clear() {
    if (Animations::WriteBackData && m_changed) Save();
    // The entries go whether the save succeeded or not, so nothing is left to save: a later save
    // of the empty library would only wipe the file.
    m_changed = false;
    Empty();
}

void Library::Empty() {
    m_data.clear();
    m_groups.clear();
    m_objects.clear();
    m_groupIndex.clear();
    m_dataIndex.clear();
    m_objectIndex.clear();
    m_nextSuffix.clear();
}

bool Library::Save() {
    const std::string text = CanonicalText(*this);
    if (!host::ReplaceFile(m_fullDirectory + "library.ini", text.data(), text.size())) {
        Log::Printf("Failed to save library '%s'\n", m_name.c_str());
        return false;
    }
    m_changed = false;
    return true;
}
