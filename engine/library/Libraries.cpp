#include "engine/library/Library.h"

Library ElementLibrary;
Library BackgroundLibrary;
Library LightLibrary;
Library AniGifLibrary;
Library ItemLibrary;

namespace Libraries {
namespace {

// Splits a type text at its last '.'; false when it holds none.
bool SplitTypeText(const std::string& typeText, std::string* library, std::string* objectName) {
    const size_t dot = typeText.rfind('.');
    if (dot == std::string::npos) return false;
    *library = typeText.substr(0, dot);
    *objectName = typeText.substr(dot + 1);
    return true;
}

}  // namespace

bool Init(const std::string& baseDirectory) {
    ElementLibrary.Init(baseDirectory, "Element");
    ElementLibrary.AddBoolVariable("bVisible", true);
    ElementLibrary.AddIntVariable("nSort", 50);
    ElementLibrary.AddIntVariable("nOpaque", 100);
    ElementLibrary.AddBoolVariable("bBreakable", false);
    ElementLibrary.AddIntVariable("nLife", 0);
    ElementLibrary.AddBoolVariable("bFlipX", false);
    ElementLibrary.AddBoolVariable("bFlipY", false);

    BackgroundLibrary.Init(baseDirectory, "Background");

    LightLibrary.Init(baseDirectory, "Light");
    LightLibrary.AddBoolVariable("bActive", false);
    LightLibrary.AddIntVariable("nRadius", 0);
    VariableDecl color;
    color.name = "cColor";
    color.type = VariableType::Color;
    color.values.push_back("0xffffff");
    LightLibrary.AddVariableDecl(color);

    AniGifLibrary.Init(baseDirectory, "AniGifs");
    ItemLibrary.Init(baseDirectory, "Item");
    ItemLibrary.AddIntVariable("nScore", 0);

    return ElementLibrary.LoadElement() && BackgroundLibrary.LoadBackground() && LightLibrary.LoadLight() &&
           ItemLibrary.LoadItem() && AniGifLibrary.LoadAniGif();
}

void Shutdown() {
    ElementLibrary.Clear();
    BackgroundLibrary.Clear();
    LightLibrary.Clear();
    AniGifLibrary.Clear();
    ItemLibrary.Clear();
}

Library* FindLibrary(const std::string& library) {
    for (Library* candidate :
         {&ElementLibrary, &BackgroundLibrary, &LightLibrary, &AniGifLibrary, &ItemLibrary})
        if (candidate->Name() == library && !library.empty()) return candidate;
    return nullptr;
}

LibraryObject* FindObject(const std::string& library, const std::string& objectName) {
    Library* found = FindLibrary(library);
    return found ? found->FindObject(objectName) : nullptr;
}

void GetObjectVariables(const std::string& library, const std::string& objectName, LibraryValues& values) {
    if (Library* found = FindLibrary(library)) found->GetObjectVariables(objectName, values);
}

Bitmap* GetObjectBitmap(const std::string& library, const std::string& objectName) {
    Library* found = FindLibrary(library);
    return found ? found->GetObjectBitmap(objectName) : nullptr;
}

bool ReleaseObjectData(const std::string& library, const std::string& objectName) {
    Library* found = FindLibrary(library);
    return found ? found->ReleaseObjectData(objectName) : false;
}

void* AccessObjectData(bool set, const std::string& library, const std::string& objectName, void* a,
                       void* b) {
    Library* found = FindLibrary(library);
    return found ? found->AccessObjectData(set, objectName, a, b) : nullptr;
}

LibraryObject* FindObjectByPath(const std::string& typeText) {
    std::string library, objectName;
    return SplitTypeText(typeText, &library, &objectName) ? FindObject(library, objectName) : nullptr;
}

Bitmap* GetObjectBitmapByPath(const std::string& typeText) {
    std::string library, objectName;
    return SplitTypeText(typeText, &library, &objectName) ? GetObjectBitmap(library, objectName) : nullptr;
}

void* AccessObjectDataByPath(bool set, const std::string& typeText, void* a, void* b) {
    std::string library, objectName;
    return SplitTypeText(typeText, &library, &objectName) ? AccessObjectData(set, library, objectName, a, b)
                                                          : nullptr;
}

}  // namespace Libraries
