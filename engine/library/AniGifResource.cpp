#include "engine/library/AniGifResource.h"

#include "platform/Log.h"

bool CopyGifFrame(const host::CxImage& frame, Bitmap* bitmap) {
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    if (!bitmap->Create(width, height, 32)) {
        bitmap->Free();
        return false;
    }
    // Kit rows count from the bottom: bitmap row r is kit row height - 1 - r.
    if (frame.GetBpp() == 8) {
        // An index past the palette reads as black, as the kit's pixel read gives it.
        uint32_t colours[256];
        const host::CxColor* palette = frame.GetPalette();
        const int entries = frame.GetNumColors();
        for (int i = 0; i < 256; ++i) {
            const host::CxColor c = i < entries ? palette[i] : host::CxColor{};
            colours[i] = 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
        }
        for (int r = 0; r < height; ++r) {
            const uint8_t* in = frame.GetRow(height - 1 - r);
            uint32_t* out = bitmap->Pixels32() + static_cast<size_t>(r) * static_cast<size_t>(width);
            for (int x = 0; x < width; ++x) out[x] = colours[in[x]];
        }
        return true;
    }
    for (int r = 0; r < height; ++r) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(frame.GetRow(height - 1 - r));
        uint32_t* out = bitmap->Pixels32() + static_cast<size_t>(r) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
    }
    return true;
}

AniGifResource::~AniGifResource() {
    Load(false);
}

bool AniGifResource::Load(bool load) {
    if (!load) {
        m_file.Free();
        m_countedFrames = -1;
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

bool AniGifResource::Import(const std::string& sourcePath, const std::string& destinationDirectory) {
    return m_extension == "gif" && CopyInto(sourcePath, destinationDirectory);
}

bool AniGifResource::DeleteFiles() {
    return DeleteWith({"." + m_extension});
}

void* AniGifResource::GetData(void* a, void* b) {
    const intptr_t frame = reinterpret_cast<intptr_t>(a);
    m_selectedFrame = frame < 0 || frame > INT32_MAX ? -1 : static_cast<int32_t>(frame);
    const bool copied = Load(true);
    if (b) *static_cast<int32_t*>(b) = m_frameCount;
    return copied ? &m_bitmap : nullptr;
}

int32_t AniGifResource::CountFrames() {
    if (!m_frames.empty()) return static_cast<int32_t>(m_frames.size());
    if (m_failed) return 0;
    if (!m_file.IsLoaded() && !m_file.Load(FilePath())) {
        m_failed = true;
        return 0;
    }
    // Several actions may show the same file: it is counted once while it is held.
    if (m_countedFrames < 0) {
        host::CxMemFile memory(m_file.data, static_cast<size_t>(m_file.size > 0 ? m_file.size : 0));
        m_countedFrames = host::CxImageGIF::CountFrames(&memory);
    }
    return m_countedFrames;
}

Bitmap* AniGifResource::GetBitmap() {
    if (!m_loaded) Load(true);
    return &m_bitmap;
}
