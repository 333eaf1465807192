#pragma once
// The object libraries. A scene object is made from a prototype, a library object that carries
// its size, its hot spot, its variable values and the name of the data entry (an image, the light
// image, an animated GIF or an item file) that draws it. Each of the five object types has one
// library, read once at start-up from "Data\Library\<name>\library.ini":
//   [data]    data1 = file.ext,width,height   one resource per data file, loaded on first use
//   [groups]  nameN, variablesN, valuesN       value sets for the library's declared variables
//   [objects] nameN, groupN, dataN, variablesN, valuesN
//                                              prototypes: a copy of their group's values with
//                                              their own values written over them
// Each list ends at the first missing number. Names compare exactly; the first entry of a name
// wins. The libraries are read-only after start-up apart from the resources' loaded state.
//
// Library::Save writes the canonical form of library.ini, byte for byte, with CR LF line ends:
//   [data]     size = <count>, then "dataN = name.ext,width,height" (the size truncated)
//   [groups]   size, then per group nameN, variablesN, valuesN and a blank line
//   [objects]  size, then per object nameN, groupN, dataN, variablesN, valuesN and a blank line,
//              the lists holding only the values that differ from the object's group
// with a blank line before [groups] and [objects]. A list writes each item in double quotes
// followed by a comma ("bVisible","nSort",); an empty value is the item <null>, which the
// reader takes as that text. The engine saves a library only from Clear, while the write-back
// switch (engine/scene/WriteBack.h) is set and the library has changed since it was read or saved;
// Libraries::Shutdown clears all five while the file layer and the log still run. Destroying a
// library never saves it.
//
// A scene object's type text ("Element.tree") addresses a prototype as the library name, a dot
// and the object name, split at the last dot.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/library/Resource.h"
#include "engine/scene/Variables.h"
#include "platform/Vector2.h"

class Bitmap;

// One (variable name, value text) pair of a group or an object.
using LibraryValue = std::pair<std::string, std::string>;
using LibraryValues = std::vector<LibraryValue>;

struct LibraryGroup {
    std::string name;
    // One pair per declaration of the library when the group was added, in declaration order.
    LibraryValues values;
};

// A prototype; other modules keep pointers to it for the life of the library.
struct LibraryObject {
    std::string name;      // unique within the library
    std::string group;     // the group whose values it copied
    std::string library;   // the library that holds it
    std::string dataName;  // its data entry's name; empty when none existed when it was added
    Vector2 size;          // the data entry's size, or 1, 1 without data
    Vector2 hotSpot;       // the data entry's hot spot, or 0, 0 without data
    LibraryValues values;  // the group's pairs with the object's own values written over them
};

// One data entry: its resource, owned by the library. The resource's name when the entry was
// added is the entry's name.
struct LibraryData {
    std::unique_ptr<Resource> resource;
};

// Splits a list of library.ini: every run of '"' and ',' separates items and empty items vanish;
// everything else, blanks included, belongs to an item. `items` is cleared first.
void ParseValueList(const std::string& text, std::vector<std::string>* items);

class Library {
  public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Empties the library and its declarations, then sets the name, the directory
    // "Data\Library\<name>\" and the full directory (base directory followed by the directory).
    // Returns true.
    bool Init(const std::string& baseDirectory, const std::string& name);

    // Append a declaration of type bool ("true" / "false") or int ("%d") without looking for an
    // existing one. Return true.
    bool AddBoolVariable(const std::string& name, bool value);
    bool AddIntVariable(const std::string& name, int value);
    // Appends the declaration unless one of the same name exists. Returns true.
    bool AddVariableDecl(const VariableDecl& decl);

    // The largest library.ini that is read. A library of 300 000 objects takes about 45 MB; a file
    // larger than this is no library, and is passed over before any of it is read.
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

    // Read library.ini, creating the data entries of the library's resource class. False only
    // when library.ini cannot be opened ("Library: failed to open '%s'\n") or every library.ini
    // found is larger than kMaxFileBytes ("Library: '%s' is larger than any library needs (%llu
    // bytes): refused\n", also said when a smaller one is read from a later place).
    bool LoadElement();
    bool LoadBackground();
    bool LoadLight();
    bool LoadAniGif();
    bool LoadItem();

    // Adds a group whose pairs are the declarations' defaults (a colour starts at "0x000000").
    // False for an empty name or a name that a group has already.
    bool AddGroup(const std::string& name);
    // Adds an object of the group `groupName` linked to the data entry `dataName`, named `name`
    // or, when that is taken, "%s_%02d" with the first free number from 1. Returns the name
    // given, or an empty text when the group does not exist (nothing added).
    std::string AddObject(const std::string& name, const std::string& groupName, const std::string& dataName);
    // Appends a data entry (the library reader's step for each [data] line).
    LibraryData* AddData(std::unique_ptr<Resource> resource);

    // The first group, data entry or object of that name, or null. Each is one look-up in an index
    // by name, so that reading a library of n objects takes time linear in n.
    LibraryGroup* FindGroup(const std::string& name);
    LibraryData* FindData(const std::string& name);
    LibraryObject* FindObject(const std::string& name);

    // On the first pair named `variable` of the first group / object named `name`: with `set`
    // the pair takes *value, without it *value takes the pair's value. A missing group, object
    // or pair changes nothing; a pair is never added.
    void GroupVariable(const std::string& name, const std::string& variable, std::string* value, bool set);
    void ObjectVariable(const std::string& name, const std::string& variable, std::string* value, bool set);

    // Replaces `values` with a copy of the object's pairs; empty when there is no such object.
    void GetObjectVariables(const std::string& objectName, LibraryValues& values);
    // The bitmap of the object's data entry (loaded when needed); null when the object or its
    // data entry is missing or the bitmap is empty.
    Bitmap* GetObjectBitmap(const std::string& objectName);
    // Marks the object's data entry unloaded. True when the object exists.
    bool ReleaseObjectData(const std::string& objectName);
    // Resource::LoadAndGetData (or, with `set`, LoadAndSetData) of the object's data entry.
    // Null when the object or its data entry is missing. For the AniGifs library `a` carries a
    // frame number (an intptr_t) and `b` an int32_t* that receives the frame count, and the
    // result is the frame's Bitmap*; for the Item library `a` is a ZKT_ITEM* to fill.
    void* AccessObjectData(bool set, const std::string& objectName, void* a, void* b);

    // Save first while WriteBackData is set and the library has changed; then deletes every data
    // entry (each resource unloads first) and empties the data, group and object lists. The name,
    // the directories and the declarations stay. The library counts as unchanged afterwards, also
    // when the save failed.
    void Clear();
    // Writes the canonical form to the full directory followed by "library.ini" and clears the
    // changed flag. The file is replaced whole or not at all: when it cannot be written, "Failed
    // to save library '%s'\n" is logged with the library's name, the old file stays as it was,
    // the flag stays set and the result is false.
    bool Save();

    const std::string& Name() const { return m_name; }
    const std::string& Directory() const { return m_directory; }
    const std::string& FullDirectory() const { return m_fullDirectory; }
    const std::vector<LibraryGroup>& Groups() const { return m_groups; }
    const std::vector<LibraryObject>& Objects() const { return m_objects; }
    const std::vector<LibraryData>& Data() const { return m_data; }
    const std::vector<VariableDecl>& Declarations() const { return m_declarations; }
    bool Changed() const { return m_changed; }

  private:
    using ResourceFactory = std::unique_ptr<Resource> (*)();
    bool LoadWith(ResourceFactory factory);
    // Deletes the data entries and empties the lists, without saving.
    void Empty();
    LibraryData* FindObjectData(const std::string& objectName);

    std::string m_name;
    std::string m_fullDirectory;
    std::string m_directory;
    std::vector<LibraryGroup> m_groups;
    std::vector<LibraryObject> m_objects;
    std::vector<LibraryData> m_data;
    std::vector<VariableDecl> m_declarations;
    bool m_changed = false;
    // The position of the first entry of each name in its list. Entries are only ever appended,
    // and removed all at once (Empty), so a position once indexed stays right.
    std::unordered_map<std::string, size_t> m_groupIndex;
    std::unordered_map<std::string, size_t> m_dataIndex;
    std::unordered_map<std::string, size_t> m_objectIndex;
    // For each name given to AddObject that was taken: the number its next "%s_%02d" candidate
    // starts at. Every candidate below it bears an object, and will as long as the library lives.
    std::unordered_map<std::string, int> m_nextSuffix;
};

// The five libraries, static objects of the engine.
extern Library ElementLibrary;     // "Element", ElementResource
extern Library BackgroundLibrary;  // "Background", BackgroundResource
extern Library LightLibrary;       // "Light", LightResource
extern Library AniGifLibrary;      // "AniGifs", AniGifResource
extern Library ItemLibrary;        // "Item", ItemResource

// Free functions over the five libraries. Each hands the call to the library whose name equals
// `library` exactly; with any other name it returns null or false, or leaves its output alone.
namespace Libraries {

// Names, directories and declarations of the five libraries, then reads them in the order
// Element, Background, Light, Item, AniGifs; the first that fails ends the sequence with false.
bool Init(const std::string& baseDirectory);
// Library::Clear of the five libraries, so that every library that write-back saves is saved here,
// once, and none when the libraries are destroyed at exit.
void Shutdown();

// The library of exactly this name, or null.
Library* FindLibrary(const std::string& library);

LibraryObject* FindObject(const std::string& library, const std::string& objectName);
void GetObjectVariables(const std::string& library, const std::string& objectName, LibraryValues& values);
Bitmap* GetObjectBitmap(const std::string& library, const std::string& objectName);
bool ReleaseObjectData(const std::string& library, const std::string& objectName);
void* AccessObjectData(bool set, const std::string& library, const std::string& objectName, void* a, void* b);

// Front-ends over a type text "Library.object", split at its last '.'; a text without a dot
// reaches no library.
LibraryObject* FindObjectByPath(const std::string& typeText);
Bitmap* GetObjectBitmapByPath(const std::string& typeText);
void* AccessObjectDataByPath(bool set, const std::string& typeText, void* a, void* b);

}  // namespace Libraries
