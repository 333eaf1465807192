#include "platform/Files.h"

#include <vector>

#include "host/Files.h"

// A first file layer: loose files and folder walks only. Packs come with the full layer.
namespace Files {
namespace {
int32_t s_lastSize = 0;
std::string s_savedDirectory;

void Walk(const std::string& diskDir, const std::string& prefix, std::vector<std::string>* names) {
    std::vector<host::DirEntry> entries;
    if (!host::ListDirectory(diskDir, &entries)) return;
    for (const auto& e : entries) {
        if (e.kind == host::EntryKind::Directory) Walk(diskDir + "/" + e.name, prefix + e.name + "\\", names);
        else if (e.kind == host::EntryKind::File) names->push_back(prefix + e.name);
    }
}
}  // namespace

intptr_t MountPack(const std::string&, const std::string&, int32_t) {
    s_savedDirectory = host::GetWorkingDirectory();
    return 0;
}

uint8_t* Load(std::string_view name) {
    if (!s_savedDirectory.empty()) host::SetWorkingDirectory(s_savedDirectory);
    host::FileBytes bytes;
    if (!host::ReadWholeFile(name, &bytes)) return nullptr;
    s_lastSize = static_cast<int32_t>(bytes.size);
    return bytes.data.release();
}

int32_t GetLastSize() { return s_lastSize; }

void Release(uint8_t* buffer) { delete[] buffer; }

int Enumerate(std::string_view folder, std::string_view extensions, EnumerateCallback callback, int32_t user) {
    std::vector<std::string> names;
    if (auto disk = host::ResolvePath(folder)) Walk(*disk, std::string(folder) + "\\", &names);
    for (const auto& name : names) {
        std::string extension;
        SplitPath(name, nullptr, nullptr, &extension);
        if (!extension.empty() && extensions.find(extension) != std::string_view::npos && callback)
            callback(name.c_str(), user);
    }
    return 0;
}

}  // namespace Files

FileData::FileData(std::string_view name) { Load(name); }

FileData& FileData::operator=(FileData&& other) noexcept {
    if (this != &other) {
        Free();
        data = other.data;
        size = other.size;
        other.data = nullptr;
        other.size = 0;
    }
    return *this;
}

bool FileData::Load(std::string_view name) {
    uint8_t* loaded = Files::Load(name);
    if (!loaded) return false;
    Free();
    data = loaded;
    size = Files::GetLastSize();
    return true;
}

void FileData::Free() {
    Files::Release(data);
    data = nullptr;
    size = 0;
}

std::string DirectoryOf(std::string_view path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void SplitPath(std::string_view path, std::string* folder, std::string* baseName, std::string* extension) {
    if (folder) *folder = DirectoryOf(path);
    const std::string file = FileNameOf(path);
    const size_t dot = file.rfind('.');
    if (baseName) *baseName = dot == std::string::npos ? file : file.substr(0, dot);
    if (extension) *extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
}
