#pragma once
// The data of an Element library entry: an image with alpha, from "<name>.tga" when that exists
// (its alpha as the TGA holds it), else from "<name>.jpg" with the grey levels of "<name>a.jpg"
// as its alpha. The pixels stay in memory after an unload; the next load replaces them.

#include "engine/library/Resource.h"

class ElementResource : public Resource {
  public:
    ~ElementResource() override;

    bool Load(bool load) override;
    // The bitmap.
    void* GetData(void* a, void* b) override;
    // Loads when not loaded, then the bitmap.
    Bitmap* GetBitmap() override;
};
