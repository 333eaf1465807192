#include "platform/DirWalker.h"

#include "host/Files.h"

bool DirWalker::Walk(std::string_view folder, bool recurse) {
    if (host::EqualsNoCase(folder, "..")) return false;
    const auto onDisk = host::ResolvePath(folder);
    if (!onDisk) return false;
    std::vector<host::DirEntry> probe;
    if (!host::ListDirectory(*onDisk, &probe)) return false;
    const std::string saved = m_prefix;
    // A folder given as "." (or beginning with a dot) names the working directory's own files.
    if (folder.empty() || folder.front() != '.') m_prefix += std::string(folder) + "\\";
    WalkDisk(*onDisk, recurse);
    m_prefix = saved;
    return true;
}

void DirWalker::WalkDisk(const std::string& diskPath, bool recurse) {
    std::vector<host::DirEntry> entries;
    if (!host::ListDirectory(diskPath, &entries)) return;
    const std::string base = diskPath.empty() || diskPath.back() == '/' ? diskPath : diskPath + "/";
    for (const auto& entry : entries) {
        if (entry.kind == host::EntryKind::Directory) {
            if (!recurse) continue;
            // A subfolder always stands in the names, dot or not, so every name finds its file.
            const std::string saved = m_prefix;
            m_prefix += entry.name + "\\";
            WalkDisk(base + entry.name, recurse);
            m_prefix = saved;
        } else if (entry.kind == host::EntryKind::File) {
            m_names.push_back(m_prefix + entry.name);
        }
    }
}

void DirWalker::Add(const char* name) {
    if (name) m_names.emplace_back(name);
}

void DirWalker::Clear() {
    m_names.clear();
    m_cursor = 0;
    m_prefix.clear();
}

const char* DirWalker::First() {
    m_cursor = 0;
    return Next();
}

const char* DirWalker::Next() {
    if (m_cursor >= m_names.size()) return nullptr;
    return m_names[m_cursor++].c_str();
}
