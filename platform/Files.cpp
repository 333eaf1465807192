#include "platform/Files.h"

#include "host/Files.h"
#include "platform/FileSystem.h"

namespace Files {
namespace {
std::string s_savedDirectory;
}  // namespace

intptr_t MountPack(const std::string& packPath, const std::string& prefix, int32_t flags) {
    s_savedDirectory = host::GetWorkingDirectory();
    return TheFileSystem.Mount(packPath, prefix, flags);
}

uint8_t* Load(std::string_view name, uint64_t maxSize, uint64_t* refusedSize) {
    if (!s_savedDirectory.empty()) host::SetWorkingDirectory(s_savedDirectory);
    return TheFileSystem.Find(name, maxSize, refusedSize);
}

int32_t GetLastSize() {
    return TheFileSystem.LastSize();
}

void Release(uint8_t* buffer) {
    delete[] buffer;
}

int Enumerate(std::string_view folder, std::string_view extensions, EnumerateCallback callback,
              int32_t user) {
    TheFileSystem.Enumerate(folder, extensions, callback, user);
    return 0;
}

void ResetForTest() {
    TheFileSystem.UnmountAll();
    s_savedDirectory.clear();
}

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            if (name.substr(start, i - start) == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

}  // namespace Files

FileData::FileData(std::string_view name) {
    Load(name);
}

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

bool FileData::Load(std::string_view name, uint64_t maxSize, uint64_t* refusedSize) {
    uint8_t* loaded = Files::Load(name, maxSize, refusedSize);
    Free();
    if (!loaded) return false;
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
