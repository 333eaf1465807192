#pragma once
// Files and directories of the host.
//
// The program names files as the game's data does: relative paths with backslashes and letters in
// any case ("Data\Library\Font\Tahoma.ttf"). Only this module turns such a name into a path on
// disk. Both '\' and '/' separate components; each component that does not exist as written is
// matched against the folder's entries without regard to ASCII case (the first in listing order
// wins), with the listings cached per folder and dropped when the folder changes. Listings are
// sorted: letters without regard to case first, then byte by byte, so every run sees the same order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Whole files larger than this are refused: sizes travel as 32-bit signed numbers above.
inline constexpr uint64_t kMaxFileSize = 0x7FFFFFFFull - 2;

struct FileBytes {
    std::unique_ptr<uint8_t[]> data;  // size + 2 bytes, the last two zero
    uint32_t size = 0;
};

enum class EntryKind { File, Directory, Other };

struct DirEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;  // links count as what they point to, except links to folders
};

// The path on disk of an existing file or folder named in the program's form, or nothing.
std::optional<std::string> ResolvePath(std::string_view path);

// The path on disk at which to create a file named in the program's form: its folder resolved as
// above, its last component kept as written. Nothing when the folder does not exist.
std::optional<std::string> ResolvePathForCreate(std::string_view path);

// Reads a whole regular file. False when it is missing, not a regular file, larger than `maxSize`
// (or kMaxFileSize), or shorter than its size when read. A file too large is refused before any of
// it is read; `refusedSize`, when given, then takes its size, and is left alone otherwise.
bool ReadWholeFile(std::string_view path, FileBytes* out, uint64_t maxSize = kMaxFileSize,
                   uint64_t* refusedSize = nullptr);

// Writing. Each of these takes a name in the program's form; an existing file is found as
// ResolvePath finds it (letters in any case), a new one is named as ResolvePathForCreate names it.
// On failure they give false and, when `error` is given, the system's error number of the step
// that failed.
//
// ReplaceFile writes `size` bytes as the whole file: into a new temporary file
// "<file>.tmp<pid>-<n>" in the same folder, flushed to disk, then renamed over the old one, so
// that a write that fails or is cut short leaves the old file whole (the temporary file is
// removed on failure). It respects the file it replaces, as an editor's save does:
// - a file reached through links is written where they lead, and every link stays; a link that
//   leads nowhere is refused (ENOENT);
// - a file this process may not write is refused (EACCES), and so is one without any write
//   permission, which was made read-only on purpose, even for the superuser;
// - the new file keeps the old one's permissions, owner and group; a write that could not keep
//   the owner or group is refused (EPERM);
// - only a regular file is replaced, never a folder (EISDIR) or anything else (EINVAL).
// The first write into a folder in a process removes the leftovers there of writes that were
// killed (RemoveLeftoverTemporaryFiles); in a folder that a link led to, only those of the file
// written.
bool ReplaceFile(std::string_view path, const void* data, size_t size, int* error = nullptr);
// Copies the regular file `from` over `to`, written as ReplaceFile writes.
bool CopyFile(std::string_view from, std::string_view to, int* error = nullptr);
// Deletes the file `path` (never a folder).
bool RemoveFile(std::string_view path, int* error = nullptr);

// The entries of a folder, without "." and "..", in the sorted order described above.
bool ListDirectory(std::string_view path, std::vector<DirEntry>* out);

// The working directory on disk, ending in '/', however long it is.
std::string GetWorkingDirectory();
bool SetWorkingDirectory(std::string_view path);

// Orders two names as listings do.
bool NameLess(std::string_view a, std::string_view b);
// The host's own match of names, as path resolution uses it. Code above the host compares names
// with platform/Names.h, which folds letters the same way.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Forgets every cached listing (tests that change folders behind the cache's back call it).
void ForgetCachedListings();

// Paths on disk that the system gave (the working directory, the program's own path, the user's
// folders) are taken as they are: no separator is rewritten and no letter case matched.

bool IsFolderOnDisk(std::string_view diskPath);

// A regular file held open for reading at any offset: a data pack stays open while the game runs
// and is read entry by entry.
class ReadOnlyFile {
  public:
    enum class Opening { Opened, Folder, NotRegularFile, CannotOpen, CannotTakeSize };

    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens the file at `diskPath` (links followed) when it is a regular file, closing the one
    // held before. Where the system refused a step (a name it cannot look at, an open or the
    // size), `error`, when given, takes its error number.
    Opening Open(const std::string& diskPath, int* error = nullptr);
    void Close();
    bool IsOpen() const { return m_handle >= 0; }
    // The file's size when it was opened.
    uint64_t Size() const { return m_size; }
    // Reads up to `size` bytes at `offset`; the number read, fewer only at the file's end or when
    // the system fails to read.
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) const;

  private:
    int m_handle = -1;
    uint64_t m_size = 0;
};

// ReplaceFile for a path on disk, taken as it is. A file made new gets `newMode` (before the umask).
bool ReplaceFileOnDisk(const std::string& diskPath, const void* data, size_t size, int* error = nullptr,
                       unsigned newMode = 0666);
// Removes the temporary files that writers killed before their rename left in a folder on disk:
// regular files (links are never followed or removed) named as ReplaceFile names them, of a
// process that no longer runs or of this one (which writes none while it calls this). With `file`
// given, only those of that file, in either form: "<file>.tmp<pid>-<n>" or the settings store's
// "<file>.tmp<pid>".
void RemoveLeftoverTemporaryFiles(const std::string& folderOnDisk, std::string_view file = {});

// Reads a whole regular file as ReadWholeFile does; files larger than `maxSize` are refused before
// they are read.
bool ReadWholeFileOnDisk(const std::string& diskPath, FileBytes* out, uint64_t maxSize = kMaxFileSize,
                         uint64_t* refusedSize = nullptr);
bool ChangeToFolderOnDisk(std::string_view diskPath);
// Makes the folder and any missing folder above it, each new one open to the user only. True when
// the folder exists afterwards.
bool MakeFoldersOnDisk(std::string_view diskPath);

// The files a run writes in a folder it does not own outright (its log). Neither call follows a
// link at the last component or writes into anything but a regular file: a link, folder or pipe
// of that name makes the call fail and stays as it was. CreateFileOnDisk empties a regular file of
// that name or makes one (mode 0644 before the umask) and writes the bytes; AppendToFileOnDisk adds
// them at its end, making it when it is gone.
bool CreateFileOnDisk(std::string_view diskPath, std::string_view bytes);
bool AppendToFileOnDisk(std::string_view diskPath, std::string_view bytes);
// Makes a new file (mode 0644 before the umask) and writes the bytes; it never touches anything
// that already has the name, a link included: that fails with EEXIST in `error`. A file whose
// bytes could not all be written is removed again.
bool CreateNewFileOnDisk(std::string_view diskPath, const void* data, size_t size, int* error = nullptr);

}  // namespace host
