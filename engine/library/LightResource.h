#pragma once
// The data of a Light library entry. Every light shows the same picture, "light.tga" in the
// library's folder, held once in a shared image; the entry's own file name plays no part. Its
// hot spot is the centre of its own size from library.ini. Import copies a source into the folder
// when the resource has no extension; DeleteFiles deletes nothing and gives false, as the file
// that lights show is shared.

#include "engine/library/Resource.h"

class LightResource : public Resource {
  public:
    ~LightResource() override;

    bool Import(const std::string& sourcePath, const std::string& destinationDirectory) override;
    // Loads the shared image when this light is not marked loaded; an unload only clears the mark.
    bool Load(bool load) override;
    // The shared image.
    void* GetData(void* a, void* b) override;
    Bitmap* GetBitmap() override;
    // Half the size.
    Vector2 GetHotSpot() override;
    bool DeleteFiles() override;

    // The one light image of the engine; empty until a light loads it.
    static Bitmap& SharedImage();
};
