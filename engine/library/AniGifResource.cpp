#include "engine/library/AniGifResource.h"

#include "platform/Log.h"

bool CopyGifFrame(const host::CxImage& frame, Bitmap* bitmap) {
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    if (!bitmap->Create(width, height, 32)) {
        bitmap->Free();
        return false;
    }
    uint8_t* out = bitmap->pixels;
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const host::CxColor c = frame.GetPixelColor(x, height - 1 - r, true);
            *out++ = c.blue;
            *out++ = c.green;
            *out++ = c.red;
            *out++ = 255;
        }
    }
    return true;
}

AniGifResource::~AniGifResource() {
    Load(false);
}

bool AniGifResource::Load(bool load) {
    if (!load) {
        m_file.Free();
        m_frames.clear();
        m_loaded = false;
        m_failed = false;
        return true;
    }
    if (m_failed) return false;

    if (!m_file.IsLoaded() && !m_file.Load(FilePath())) {
        // A missing file is not reported; it is only remembered.
        m_failed = true;
        return false;
    }

    if (m_frames.empty()) {
        host::CxMemFile memory(m_file.data, static_cast<size_t>(m_file.size > 0 ? m_file.size : 0));
        host::CxImageGIF gif;
        std::vector<host::CxImage*> decoded;
        gif.DecodeAllFrames(&memory, &decoded);
        for (host::CxImage* frame : decoded) m_frames.emplace_back(frame);
    }
    m_frameCount = static_cast<int32_t>(m_frames.size());

    if (m_frames.empty()) {
        Log::Printf("AniGif '%s' holds no frame\n", FilePath().c_str());
        m_bitmap.Free();
        m_failed = true;
        return false;
    }
    // A frame that does not exist leaves the bitmap as it was; GetData reports it.
    if (m_selectedFrame < 0 || m_selectedFrame >= m_frameCount) return false;

    if (!CopyGifFrame(*m_frames[static_cast<size_t>(m_selectedFrame)], &m_bitmap)) return false;
    m_loaded = true;
    return true;
}

void* AniGifResource::GetData(void* a, void* b) {
    const intptr_t frame = reinterpret_cast<intptr_t>(a);
    m_selectedFrame = frame < 0 || frame > INT32_MAX ? -1 : static_cast<int32_t>(frame);
    const bool copied = Load(true);
    if (b) *static_cast<int32_t*>(b) = m_frameCount;
    return copied ? &m_bitmap : nullptr;
}

Bitmap* AniGifResource::GetBitmap() {
    if (!m_loaded) Load(true);
    return &m_bitmap;
}
