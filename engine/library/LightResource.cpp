#include "engine/library/LightResource.h"

#include "engine/library/ResourceImages.h"

LightResource::~LightResource() {
    Load(false);
}

Bitmap& LightResource::SharedImage() {
    static Bitmap s_image;
    return s_image;
}

bool LightResource::Load(bool load) {
    if (!load) {
        m_loaded = false;
        m_failed = false;
        return true;
    }
    if (m_loaded) return true;
    if (m_failed) return false;

    // Loaded aside first, so that a failure leaves what other lights share untouched.
    const std::string path = m_directory + "light.tga";
    Bitmap image;
    Bitmap::ReportMissing = 0;
    if (!LoadImageOrReport(&image, path)) {
        m_failed = true;
        return false;
    }
    SharedImage().CopyFrom(image);
    m_loaded = true;
    return true;
}

bool LightResource::Import(const std::string& sourcePath, const std::string& destinationDirectory) {
    return m_extension.empty() && CopyInto(sourcePath, destinationDirectory);
}

bool LightResource::DeleteFiles() {
    return false;
}

void* LightResource::GetData(void*, void*) {
    return &SharedImage();
}

Bitmap* LightResource::GetBitmap() {
    if (!m_loaded) Load(true);
    return &SharedImage();
}

Vector2 LightResource::GetHotSpot() {
    Vector2 half = GetSize();
    half.x *= 0.5f;
    half.y *= 0.5f;
    return half;
}
