#pragma once
// The data of an Element library entry: an image with alpha, from "<name>.tga" when that exists
// (its alpha as the TGA holds it), else from "<name>.jpg" with the grey levels of "<name>a.jpg"
// as its alpha. An unload frees the pixels; the next use reads the files again.
//
// Import (of a resource whose extension is "tga") turns a picture with alpha into that JPEG pair:
// the source is copied into the folder, then saved as "<base>.jpg" (black where the alpha is 0,
// its colour elsewhere) and "<base>a.jpg" (the alpha as grey), both at quality 80. DeleteFiles
// deletes "<name>.jpg", "<name>a.jpg" and "<name>.tga".

#include "engine/library/Resource.h"

class ElementResource : public Resource {
  public:
    ~ElementResource() override;

    bool Import(const std::string& sourcePath, const std::string& destinationDirectory) override;
    bool Load(bool load) override;
    // The bitmap.
    void* GetData(void* a, void* b) override;
    // Loads when not loaded, then the bitmap.
    Bitmap* GetBitmap() override;
    bool DeleteFiles() override;
};
