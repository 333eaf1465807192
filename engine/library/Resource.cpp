#include "engine/library/Resource.h"

#include <cerrno>

#include "host/Files.h"
#include "platform/Files.h"
#include "platform/Log.h"

Resource::Resource() {
    m_size.x = -1.0f;
    m_size.y = -1.0f;
}

Resource::~Resource() = default;

bool Resource::Import(const std::string&, const std::string&) {
    return false;
}

bool Resource::Init() {
    return true;
}

bool Resource::DeleteFiles() {
    return false;
}

std::string Resource::SourceFileName(const std::string& sourcePath) {
    const size_t separator = sourcePath.find_last_of("\\/");
    return separator == std::string::npos ? sourcePath : sourcePath.substr(separator + 1);
}

bool Resource::CopyInto(const std::string& sourcePath, const std::string& destinationDirectory) {
    const std::string fileName = SourceFileName(sourcePath);
    int error = EINVAL;
    if (!Files::IsSafeRelativeName(fileName) ||
        !host::CopyFile(sourcePath, destinationDirectory + fileName, &error)) {
        Log::Printf("Error copying file: %d\n", error);
        return false;
    }
    return true;
}

bool Resource::DeleteWith(std::initializer_list<std::string> suffixes) const {
    bool safe = true;
    for (const std::string& suffix : suffixes) {
        const std::string file = m_name + suffix;
        if (!Files::IsSafeRelativeName(file)) {
            safe = false;
            continue;
        }
        host::RemoveFile(m_directory + file);
    }
    return safe;
}

void* Resource::SetData(void*, void*) {
    return nullptr;
}

Vector2 Resource::GetHotSpot() {
    Vector2 zero;
    zero.x = 0.0f;
    zero.y = 0.0f;
    return zero;
}

bool Resource::SetPath(const std::string& path) {
    SplitPath(path, &m_directory, &m_name, &m_extension);
    return Init();
}

Vector2 Resource::GetSize() {
    if (m_size.x == -1.0f) {
        const bool wasLoaded = m_loaded;
        const Bitmap* bitmap = GetBitmap();
        m_size.x = bitmap ? static_cast<float>(bitmap->width) : 0.0f;
        m_size.y = bitmap ? static_cast<float>(bitmap->height) : 0.0f;
        if (!wasLoaded) Load(false);
    }
    return m_size;
}

Vector2 Resource::HotSpot() {
    return GetHotSpot();
}

bool Resource::SetLoaded(bool load) {
    if (load && m_loaded) return true;
    return Load(load);
}

void* Resource::LoadAndGetData(void* a, void* b) {
    if (!m_loaded) Load(true);
    return GetData(a, b);
}

void* Resource::LoadAndSetData(void* a, void* b) {
    if (!m_loaded) Load(true);
    return SetData(a, b);
}
