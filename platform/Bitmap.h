#pragma once
// The software image. Pixels are stored top-down, rows one directly after the other without
// padding: 8 bits per pixel index a 256-entry palette (0xAARRGGBB entries), 16 bits per pixel
// hold the display's 16-bit layout (565 or 555 after Graphics::Is555), 32 bits per pixel hold
// 0xAARRGGBB (bytes B, G, R, A in memory).
//
// Decoders take the bytes of a whole file and fill a bitmap; they never open files themselves.
// Every header field they use is checked against the buffer before it is read and every size
// before anything is allocated; a file whose header they cannot read leaves an empty bitmap and
// gives 0. Pixel data that stops early is decoded as far as it goes, the rest staying zero.
// A decoded picture is at most kMaxDecodedSide a side and holds no more pixels than its file's
// bytes could code at its format's densest, so that a small file cannot fill much memory.

#include <cstdint>

class Bitmap {
  public:
    // Images larger than this, in either direction or in pixels, are refused.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
    // No picture the game shows is larger than a scene, whose sides the renderer caps at this:
    // the decoders refuse a file whose header claims more (JPEG included, through the kit's cap).
    static constexpr int kMaxDecodedSide = 4096;
    static constexpr uint32_t kDefaultColorKey = 0x00FF00FF;

    int width = 0;
    int height = 0;
    int bpp = 0;
    uint32_t* palette = nullptr;  // 256 entries, 8 bpp only; owned
    uint8_t* pixels = nullptr;    // `size` bytes; owned
    int size = 0;
    uint32_t colorKey = kDefaultColorKey;

    // When 0, the next Load that finds no file logs nothing; every Load sets it back to 1.
    static int ReportMissing;

    Bitmap() = default;
    // Storage of width x height pixels, not initialised; an 8 bpp bitmap gets a zero palette.
    Bitmap(int width, int height, int bpp);
    ~Bitmap() { Free(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    // Frees the old storage and makes new storage as the sized constructor does, with the colour
    // key back at its default. False, leaving an empty bitmap, when the size or depth is not one
    // that can be held (a side below 0 or above kMaxSide, a depth other than 8, 16, 24 or 32).
    bool Create(int width, int height, int bpp);
    void CopyFrom(const Bitmap& other);
    void Clear();
    // Frees the storage and returns to the empty state (colour key kept).
    void Free();

    void SetAlpha(int alpha);
    void AlphaFromMask(const Bitmap& mask);
    // Each pixel of `rowCount` rows from `firstRow` (32 bpp) takes its grey level, (red + green +
    // blue) / 3, as its alpha, so that a picture can serve as an alpha mask.
    void GreyToAlpha(int firstRow, int rowCount);
    void ResampleFrom(const Bitmap& source);
    void ColorKeyFromAlpha(const Bitmap& source, int threshold);
    int Load(const char* path);

    uint32_t* Pixels32() { return reinterpret_cast<uint32_t*>(pixels); }
    const uint32_t* Pixels32() const { return reinterpret_cast<const uint32_t*>(pixels); }
    uint16_t* Pixels16() { return reinterpret_cast<uint16_t*>(pixels); }
    const uint16_t* Pixels16() const { return reinterpret_cast<const uint16_t*>(pixels); }
    bool IsEmpty() const { return pixels == nullptr; }
};

// Picks the decoder by the first bytes: 0x0A PCX, "BM" BMP, "JFIF" at offset 6 JPEG, else TGA.
int DecodeImage(const uint8_t* data, int size, Bitmap* out);
int DecodePcx(const uint8_t* data, int size, Bitmap* out);
int DecodeBmp(const uint8_t* data, int size, Bitmap* out);
int DecodeTga(const uint8_t* data, int size, Bitmap* out);
int DecodeJpeg(const uint8_t* data, int size, Bitmap* out);
