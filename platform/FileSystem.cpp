#include "platform/FileSystem.h"

#include "host/Files.h"
#include "platform/DirWalker.h"
#include "platform/Log.h"

FileSystem TheFileSystem;

int32_t FileSystem::Mount(std::string_view packPath, std::string_view prefix, int32_t flags) {
    if (packPath.empty()) return 0;
    std::unique_ptr<Pack> pack;
    if (flags & kMountPack) {
        pack = std::make_unique<Pack>();
        if (!pack->Open(packPath)) {
            if (!pack->Problem().empty())
                Log::Printf("FileSystem::Mount( %.*s ). Damaged pack: %s\n",
                            static_cast<int>(packPath.size()), packPath.data(), pack->Problem().c_str());
            pack.reset();
            if (!(flags & kKeepDirectory)) return 0;
        } else if (pack->Entries().empty()) {
            // A record count of 0 or less opens as an empty pack; a data pack that holds nothing
            // is as good as none, and most often garbage.
            Log::Printf("FileSystem::Mount( %.*s ). The pack holds no entries\n",
                        static_cast<int>(packPath.size()), packPath.data());
        }
    }
    auto mount = std::make_unique<MountPoint>();
    mount->pack = std::move(pack);
    mount->prefix = std::string(prefix);
    mount->flags = flags;
    mount->id = ++m_lastId;
    m_mounts.push_back(std::move(mount));
    return m_lastId;
}

void FileSystem::UnmountAll() {
    m_mounts.clear();
}

uint8_t* FileSystem::ReadDiskFile(std::string_view path, uint64_t maxSize, uint64_t* refusedSize) {
    if (path.empty()) return nullptr;
    host::FileBytes bytes;
    uint64_t tooLarge = 0;
    if (!host::ReadWholeFile(path, &bytes, maxSize, &tooLarge)) {
        if (refusedSize && *refusedSize == 0) *refusedSize = tooLarge;
        return nullptr;
    }
    m_lastSize = static_cast<int32_t>(bytes.size);
    return bytes.data.release();
}

uint8_t* FileSystem::Find(std::string_view name, uint64_t maxSize, uint64_t* refusedSize) {
    if (refusedSize) *refusedSize = 0;
    if (uint8_t* loose = ReadDiskFile(name, maxSize, refusedSize)) return loose;
    for (const auto& mount : m_mounts) {
        const std::string prefixed = mount->prefix + std::string(name);
        if (mount->pack) {
            const PackEntry* entry = mount->pack->FindEntry(prefixed);
            if (!entry) continue;
            if (entry->unpackedSize > 0 && static_cast<uint64_t>(entry->unpackedSize) > maxSize) {
                if (refusedSize && *refusedSize == 0)
                    *refusedSize = static_cast<uint64_t>(entry->unpackedSize);
                continue;
            }
            if (uint8_t* found = mount->pack->ReadEntry(*entry)) {
                m_lastSize = entry->unpackedSize;
                return found;
            }
        } else {
            if (uint8_t* found = ReadDiskFile(prefixed, maxSize, refusedSize)) return found;
            if (uint8_t* found = ReadDiskFile(name, maxSize, refusedSize)) return found;
        }
    }
    return nullptr;
}

bool FileSystem::Enumerate(std::string_view folder, std::string_view extensions,
                           Files::EnumerateCallback callback, int32_t user) {
    std::vector<std::string> names;
    for (const auto& mount : m_mounts)
        if (mount->pack) mount->pack->ListNames(&names);
    DirWalker walker;
    walker.Walk(folder, true);
    for (const char* name = walker.First(); name; name = walker.Next()) names.emplace_back(name);
    std::string extension;
    for (const auto& name : names) {
        SplitPath(name, nullptr, nullptr, &extension);
        if (!extension.empty() && extensions.find(extension) != std::string_view::npos && callback)
            callback(name.c_str(), user);
    }
    return true;
}
