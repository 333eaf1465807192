#pragma once
// The data of a Background library entry: an opaque image from the file named in library.ini,
// in any format that Bitmap::Load decodes.

#include "engine/library/Resource.h"

class BackgroundResource : public Resource {
  public:
    ~BackgroundResource() override;

    bool Load(bool load) override;
    // The bitmap.
    void* GetData(void* a, void* b) override;
    // Loads when not loaded, then the bitmap.
    Bitmap* GetBitmap() override;
};
