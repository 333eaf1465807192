#pragma once
// A library resource: one data file of an object library, with the bitmap made from it. The
// library reader gives each resource its path and its size from library.ini, so nothing is read
// at start-up; the data is loaded on first use and marked unloaded again on request.
//
// A load that fails (a missing or damaged file) is remembered: later uses give the same failure
// without reading or logging again, until the resource is explicitly unloaded, which lets the
// next use try once more. The renderer asks for resources every frame, so a broken data file must
// not turn into a file read and a log line per frame.

#include <initializer_list>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Vector2.h"

class Resource {
  public:
    Resource();
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Preparing a library's folder (editing tools; the game never calls these). Import brings the
    // file `sourcePath` into the folder `destinationDirectory` in the form the class reads, when
    // this resource's extension is the class's own, and gives false otherwise or when a step
    // fails. DeleteFiles deletes the files the class reads for this resource (a missing one counts
    // as deleted) and gives false when the class deletes nothing. File names are taken only when
    // they stay inside their folder (Files::IsSafeRelativeName); DeleteFiles gives false for one
    // that does not.
    virtual bool Import(const std::string& sourcePath, const std::string& destinationDirectory);
    // Called by SetPath once the path is known. Returns true.
    virtual bool Init();
    // With true, loads the data; with false, marks it unloaded (and frees what the class frees).
    virtual bool Load(bool load) = 0;
    // The class's data; the meaning of a, b and the result belongs to the class.
    virtual void* GetData(void* a, void* b) = 0;
    // Null unless the class takes data.
    virtual void* SetData(void* a, void* b);
    virtual bool DeleteFiles();
    virtual Bitmap* GetBitmap() = 0;
    // 0, 0 unless the class has a hot spot.
    virtual Vector2 GetHotSpot();

    // Splits `path` into directory (up to and including the last backslash), name (the file name
    // before its last dot) and extension (after it), then Init.
    bool SetPath(const std::string& path);
    // The known size; when its x is -1 the data is loaded to learn it (and unloaded again when it
    // was not loaded before).
    Vector2 GetSize();
    Vector2 HotSpot();
    // True at once when asked to load a loaded resource; otherwise Load(load).
    bool SetLoaded(bool load);
    // Load(true) when not loaded, then GetData / SetData.
    void* LoadAndGetData(void* a, void* b);
    void* LoadAndSetData(void* a, void* b);

    const std::string& Name() const { return m_name; }
    const std::string& Extension() const { return m_extension; }
    const std::string& Directory() const { return m_directory; }
    bool IsLoaded() const { return m_loaded; }
    // The size from library.ini.
    void SetKnownSize(const Vector2& size) { m_size = size; }
    const Vector2& KnownSize() const { return m_size; }

  protected:
    // Copies `sourcePath` to `destinationDirectory` followed by the source's file name, replacing
    // a file of that name; on failure logs "Error copying file: %d" with the system's error
    // number and gives false.
    static bool CopyInto(const std::string& sourcePath, const std::string& destinationDirectory);
    // The part of a source path after its last backslash or slash (the host takes both).
    static std::string SourceFileName(const std::string& sourcePath);
    // Deletes directory + name + each suffix that names a file; true when each name was one that
    // stays inside the folder (a missing file counts as deleted).
    bool DeleteWith(std::initializer_list<std::string> suffixes) const;

    // directory + name + suffix
    std::string PathWith(const std::string& suffix) const { return m_directory + m_name + suffix; }
    // directory + name + "." + extension
    std::string FilePath() const { return m_directory + m_name + "." + m_extension; }

    std::string m_name;
    std::string m_extension;
    std::string m_directory;
    bool m_loaded = false;
    // A load failed and has not been retried since; cleared by an unload.
    bool m_failed = false;
    Vector2 m_size;
    Bitmap m_bitmap;
};
