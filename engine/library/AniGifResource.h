#pragma once
// The data of an AniGifs library entry: an animated GIF. The file is read once and all of its
// frames are decoded once (composed by the imaging kit as the frames' disposal methods ask); each
// request copies one frame into the resource's 32-bit bitmap, upright, with alpha 255. An unload
// frees the file and the frames; the bitmap keeps the frame copied last.
//
// GetData(a, b): `a` carries the frame number (an intptr_t), `b` an int32_t* (or null) that
// receives the frame count (that of the last load that decoded the file); the result is the
// bitmap holding the frame, or null when the file is missing or damaged or the frame does not exist.
//
// Import copies a source into the folder when the resource's extension is "gif"; DeleteFiles
// deletes the resource's file.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/library/Resource.h"
#include "host/imaging/CxImage.h"
#include "platform/Files.h"

// One decoded frame as the resource hands it out: a 32-bit bitmap of the frame's size, rows
// top-down, each pixel the frame's blue, green and red with alpha 255. False, leaving `bitmap`
// empty, when the bitmap cannot be made.
bool CopyGifFrame(const host::CxImage& frame, Bitmap* bitmap);

class AniGifResource : public Resource {
  public:
    ~AniGifResource() override;

    bool Import(const std::string& sourcePath, const std::string& destinationDirectory) override;
    bool Load(bool load) override;
    void* GetData(void* a, void* b) override;
    // Loads when not loaded, then the bitmap (the frame selected last; frame 0 at first).
    Bitmap* GetBitmap() override;
    bool DeleteFiles() override;

    int32_t FrameCount() const { return m_frameCount; }
    // The number of frames that decoding gives, without keeping them when they are not decoded
    // yet: read from the file's records where the file is whole, else counted by decoding (the
    // file is read and kept). 0 when the file is missing.
    int32_t CountFrames();

  private:
    FileData m_file;
    int32_t m_selectedFrame = 0;
    int32_t m_frameCount = 0;
    // What CountFrames found for the file held, until it is let go; -1 before.
    int32_t m_countedFrames = -1;
    std::vector<std::unique_ptr<host::CxImage>> m_frames;
};
