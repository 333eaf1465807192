#include "engine/library/ResourceImages.h"

#include <utility>

#include "platform/Log.h"

bool LoadImage(Bitmap* image, const std::string& path) {
    return image->Load(path.c_str()) != 0 && image->width > 0 && image->height > 0 &&
           image->pixels != nullptr;
}

bool LoadImageOrReport(Bitmap* image, const std::string& path) {
    if (LoadImage(image, path)) return true;
    Log::Printf("Image '%s' failed to load\n", path.c_str());
    return false;
}

void TakeAs32(Bitmap&& image, Bitmap* target) {
    if (image.bpp == 32) {
        *target = std::move(image);
        return;
    }
    target->Create(image.width, image.height, 32);
    target->ResampleFrom(image);
}
