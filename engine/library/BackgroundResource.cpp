#include "engine/library/BackgroundResource.h"

#include <utility>

#include "engine/library/ResourceImages.h"

BackgroundResource::~BackgroundResource() {
    Load(false);
}

bool BackgroundResource::Load(bool load) {
    if (!load) {
        // An unload lets the pixels go: the next use reads the file again.
        m_bitmap.Free();
        m_loaded = false;
        m_failed = false;
        return true;
    }
    if (m_failed) return false;

    const std::string path = FilePath();
    Bitmap image;
    Bitmap::ReportMissing = 0;
    if (!LoadImageOrReport(&image, path)) {
        m_failed = true;
        return false;
    }
    TakeAs32(std::move(image), &m_bitmap);
    m_bitmap.SetAlpha(255);
    m_loaded = true;
    return true;
}

bool BackgroundResource::Import(const std::string& sourcePath, const std::string& destinationDirectory) {
    return m_extension == "jpg" && CopyInto(sourcePath, destinationDirectory);
}

bool BackgroundResource::DeleteFiles() {
    return DeleteWith({"." + m_extension});
}

void* BackgroundResource::GetData(void*, void*) {
    return &m_bitmap;
}

Bitmap* BackgroundResource::GetBitmap() {
    if (!m_loaded) Load(true);
    return &m_bitmap;
}
