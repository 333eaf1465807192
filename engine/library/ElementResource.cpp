#include "engine/library/ElementResource.h"

#include "engine/library/ResourceImages.h"
#include "platform/Log.h"

ElementResource::~ElementResource() {
    SetLoaded(false);
}

bool ElementResource::Load(bool load) {
    if (!load) {
        m_loaded = false;
        m_failed = false;
        return true;
    }
    if (m_failed) return false;

    Bitmap image;
    Bitmap::ReportMissing = 0;
    if (LoadImage(&image, PathWith(".tga"))) {
        CopyTo32(image, &m_bitmap);
        m_loaded = true;
        return true;
    }

    const std::string jpeg = PathWith(".jpg");
    if (!LoadImageOrReport(&image, jpeg)) {
        m_failed = true;
        return false;
    }

    Bitmap mask;
    if (LoadImage(&mask, PathWith("a.jpg"))) {
        if (mask.width != image.width || mask.height != image.height) {
            Log::Printf("Sizes don't match for '%s'\n", jpeg.c_str());
            m_failed = true;
            return false;
        }
        CopyTo32(image, &m_bitmap);
        m_bitmap.AlphaFromMask(mask);
    } else {
        Log::Printf("Image has no alpha channel '%s'\n", jpeg.c_str());
        CopyTo32(image, &m_bitmap);
    }
    m_loaded = true;
    return true;
}

void* ElementResource::GetData(void*, void*) {
    return &m_bitmap;
}

Bitmap* ElementResource::GetBitmap() {
    SetLoaded(true);
    return &m_bitmap;
}
