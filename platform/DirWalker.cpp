#include "platform/DirWalker.h"

#include "host/Files.h"
#include "platform/Names.h"

bool DirWalker::Walk(std::string_view folder, bool recurse) {
    if (EqualsNoCase(folder, "..")) return false;
    std::vector<host::DirEntry> entries;
    if (!List(folder, &entries)) return false;
    const std::string saved = m_prefix;
    // A folder given as "." (or beginning with a dot) names the working directory's own files.
    if (folder.empty() || folder.front() != '.') m_prefix += std::string(folder) + "\\";
    WalkEntries(std::string(folder), entries, recurse);
    m_prefix = saved;
    return true;
}

bool DirWalker::List(std::string_view folder, std::vector<host::DirEntry>* entries) {
    const auto onDisk = host::ResolvePath(folder);
    return onDisk && host::ListDirectory(*onDisk, entries);
}

void DirWalker::WalkEntries(const std::string& folder, const std::vector<host::DirEntry>& entries,
                            bool recurse) {
    for (const auto& entry : entries) {
        if (entry.kind == host::EntryKind::Directory) {
            if (!recurse) continue;
            const std::string subfolder = folder + "\\" + entry.name;
            std::vector<host::DirEntry> subEntries;
            if (!List(subfolder, &subEntries)) continue;
            // A subfolder always stands in the names, dot or not, so every name finds its file.
            const std::string saved = m_prefix;
            m_prefix += entry.name + "\\";
            WalkEntries(subfolder, subEntries, recurse);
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
