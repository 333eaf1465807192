#pragma once
// The imaging kit: JPEG decoding and saving (libjpeg-turbo) and the frames of animated GIF files
// (giflib). A kit image is either 8 bits per pixel with a palette or 32 bits per pixel (bytes
// blue, green, red, alpha). Kit images count their rows from the bottom: row 0 is the bottom row
// and row height - 1 the top row, so a top-down array is turned upright by CreateFromArray with
// flip set, and GetPixelColor(x, height - 1 - r) reads row r of the picture as seen.
//
// Nothing here ends the process on damaged data: a file that does not decode leaves an empty
// image (width and height 0) and a false result.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/imaging/JpegCodec.h"

namespace host {

// One pixel or palette colour, in the kit's byte order.
struct CxColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;
};

// Image types of Decode, Save and the constructors.
inline constexpr int kCxFormatUnknown = 0;  // Decode: detect the format from the bytes
inline constexpr int kCxFormatGif = 2;
inline constexpr int kCxFormatJpg = 3;

// A readable file over bytes that it does not own; they must outlive it.
class CxMemFile {
  public:
    CxMemFile(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    // Reads up to count items of itemSize bytes; gives the number of whole items read.
    size_t Read(void* buffer, size_t itemSize, size_t count);
    // origin: 0 from the start, 1 from the current position, 2 from the end. False when the new
    // position would lie outside 0 .. Size (the position then stays).
    bool Seek(int64_t offset, int origin);
    int64_t Tell() const { return static_cast<int64_t>(m_position); }
    int64_t Size() const { return static_cast<int64_t>(m_size); }
    bool Eof() const { return m_position >= m_size; }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

class CxImage {
  public:
    // Images larger than this, in either direction or in pixels, are refused.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
    static constexpr int kDefaultJpegQuality = 75;
    // No picture the game shows is larger than a scene, which the renderer caps at 4096 pixels
    // a side (the renderer's kMaxSceneSide, which this layer cannot see): a JPEG whose header
    // claims more is refused before anything is decoded, so that a small file cannot make the
    // decoder fill hundreds of megabytes.
    static constexpr int kMaxJpegSide = 4096;

    CxImage() = default;
    explicit CxImage(int type) : m_type(type) {}
    // Decodes at once; width and height stay 0 when the bytes do not decode.
    CxImage(const uint8_t* buffer, size_t size, int type);
    virtual ~CxImage() = default;
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Decodes bytes of the given type (kCxFormatUnknown: JPEG or GIF by their signatures; a GIF
    // gives its first frame). False, leaving an empty image, when they do not decode.
    bool Decode(const uint8_t* buffer, size_t size, int type);
    // Decodes JPEG bytes straight into the sink's rows (bytes blue, green, red, 255), with the
    // kit's caps; false when they do not decode.
    static bool DecodeJpegTo(const uint8_t* buffer, size_t size, JpegRowSink* sink);
    // An image of 8 (palette of 256 black entries), 24 or 32 bits per pixel, all pixels zero.
    bool Create(int width, int height, int bpp, int type = kCxFormatUnknown);
    // Copies a 24- or 32-bit array of `height` lines of `bytesPerLine` bytes. With flip the
    // array's first line becomes the top row (row height - 1), so a top-down array stands upright.
    bool CreateFromArray(const uint8_t* pixels, int width, int height, int bpp, int bytesPerLine, bool flip);
    void Destroy();

    bool IsValid() const { return m_width > 0 && m_height > 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // 8 for palette images, else 24 or 32 as created (both are held as 32-bit pixels).
    int GetBpp() const { return m_bpp; }
    int GetType() const { return m_type; }

    // Row 0 is the bottom row. A position outside the image gives black with alpha 0. Without
    // withAlpha the alpha byte is 0.
    CxColor GetPixelColor(int x, int y, bool withAlpha = true) const;
    // Writes a colour (palette images: the nearest palette entry). Outside the image: nothing.
    void SetPixelColor(int x, int y, CxColor color, bool withAlpha = false);
    uint8_t GetPixelIndex(int x, int y) const;

    // Palette images: the palette becomes count entries (at most 256) of colors; the entries past
    // count read as black. Other images: nothing.
    void SetPalette(const CxColor* colors, int count);
    int GetNumColors() const { return static_cast<int>(m_palette.size()); }
    const CxColor* GetPalette() const { return m_palette.data(); }

    // This image becomes a copy of source (pixels, palette, type, JPEG quality).
    void Copy(const CxImage& source);
    // This image takes over the pixels and palette of from, which is left empty.
    void Transfer(CxImage& from);

    void SetJpegQuality(int quality);
    int GetJpegQuality() const { return m_jpegQuality; }
    // Writes the image as a JPEG file at the path on disk (the only type that can be saved).
    bool Save(const char* diskPath, int type);
    // The same into memory.
    bool Encode(std::vector<uint8_t>* out, int type) const;

    // The bytes of one row (row 0 at the bottom): width bytes for palette images, else width x 4.
    uint8_t* GetRow(int y);
    const uint8_t* GetRow(int y) const;

  protected:
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    int m_type = kCxFormatUnknown;
    int m_jpegQuality = kDefaultJpegQuality;
    std::vector<uint8_t> m_pixels;
    std::vector<CxColor> m_palette;
};

// The GIF reader. DecodeAllFrames reads every frame of an animated GIF into its own kit image,
// composing frames over the previous one as the frames' disposal methods ask:
// - an image that does not lie inside the logical screen is skipped whole and yields no frame;
// - a frame after the first, with disposal method 1 or 2, no local colour table and a file that
//   is not marked true-colour, is its image written over a copy of the previous frame except
//   where the image is transparent; any other frame is its image alone, of its own size;
// - with a transparent index set, a palette shorter than 256 colours is extended with white.
class CxImageGIF : public CxImage {
  public:
    // Limit of the pixels of all frames of one file together; decoding stops (false) past it.
    static constexpr int64_t kMaxTotalPixels = 128ll * 1024 * 1024;

    CxImageGIF() : CxImage(kCxFormatGif) {}

    // Appends one new image per frame, which the caller owns and deletes. False when file is
    // null, the signature is not "GIF8", the file holds no image or decoding fails part-way;
    // frames appended before a failure stay in the vector.
    bool DecodeAllFrames(CxMemFile* file, std::vector<CxImage*>* frames);
    // The number of frames DecodeAllFrames gives for the file, without keeping them: the count of
    // CountFramesFromRecords where it tells one, else the file is decoded frame by frame, holding
    // no more than the frame before. The read position stays.
    static int CountFrames(CxMemFile* file);
    // The number of frames read from the records alone, each image's LZW codes walked without
    // writing a pixel, for a file that decodes whole: every record whole and plain, every image
    // inside the logical screen and within the sizes decoding takes, and codes that give all of
    // its pixels (by rules at least as strict as giflib's). Decoding such a file gives one frame
    // per image. -1 for any other file. The read position stays.
    static int CountFramesFromRecords(CxMemFile* file);

    // Writes the pixels of image whose index differs from transparentIndex (-1: none) into this
    // palette image at (left + x, top + y), counting rows from the top as GIF does; pixels that
    // fall outside are dropped.
    void GifMix(const CxImage& image, int left, int top, int transparentIndex);

  private:
    // Decodes the frames as DecodeAllFrames describes; *count is raised per frame, which is also
    // appended to frames unless that is null (then only the frame before is kept, to compose the
    // next one over it).
    bool WalkFrames(CxMemFile* file, std::vector<CxImage*>* frames, int* count);
};

}  // namespace host
