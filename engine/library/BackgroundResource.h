#pragma once
// The data of a Background library entry: an opaque image from the file named in library.ini,
// in any format that Bitmap::Load decodes. An unload frees the pixels; the next use reads the file
// again. Import copies a source into the folder when the resource's extension is "jpg";
// DeleteFiles deletes the resource's file.

#include "engine/library/Resource.h"

class BackgroundResource : public Resource {
  public:
    ~BackgroundResource() override;

    bool Import(const std::string& sourcePath, const std::string& destinationDirectory) override;
    bool Load(bool load) override;
    // The bitmap.
    void* GetData(void* a, void* b) override;
    // Loads when not loaded, then the bitmap.
    Bitmap* GetBitmap() override;
    bool DeleteFiles() override;
};
