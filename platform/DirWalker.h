#pragma once
// Collects the relative name of every file below a folder, in the game's path form: the folder
// as the caller wrote it, a backslash, any subfolders each followed by a backslash, and the file
// name as it is on disk. Listings are sorted by the host, so a walk always finds files in the
// same order; a subfolder's names stand where the subfolder was met. Links to folders are not
// walked into. The walk leaves the working directory as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Files.h"

class DirWalker {
  public:
    DirWalker() = default;
    virtual ~DirWalker() { Clear(); }
    DirWalker(const DirWalker&) = delete;
    DirWalker& operator=(const DirWalker&) = delete;

    // Walks `folder` (relative to the working directory, or absolute). False when the folder is
    // ".." or cannot be entered.
    bool Walk(std::string_view folder, bool recurse);
    void Add(const char* name);
    void Clear();
    // The first name (the cursor then stands on the second), and the name at the cursor; null
    // after the last.
    const char* First();
    const char* Next();
    int32_t Count() const { return static_cast<int32_t>(m_names.size()); }

  private:
    // Lists a folder named in the program's form.
    static bool List(std::string_view folder, std::vector<host::DirEntry>* entries);
    void WalkEntries(const std::string& folder, const std::vector<host::DirEntry>& entries, bool recurse);

    std::string m_prefix;  // the relative folder being walked, ending in a backslash, or empty
    std::vector<std::string> m_names;
    size_t m_cursor = 0;
};
