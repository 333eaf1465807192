#pragma once
// A library tree for tests: a temporary folder that is the working directory for the test, with
// the log captured, and writers for the small images the resources read.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "engine/library/Library.h"
#include "host/imaging/CxImage.h"

namespace library_fixture {

// The 18-byte header of an uncompressed true-colour TGA (type 2).
inline std::string TgaHeader(int width, int height, int bitsPerPixel, int descriptor) {
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = static_cast<char>(bitsPerPixel);
    out[17] = static_cast<char>(descriptor);
    return out;
}

// A 32-bit uncompressed TGA (type 2), stored bottom-up; `pixels` are 0xAARRGGBB, rows top-down.
inline std::string Tga32(int width, int height, const std::vector<uint32_t>& pixels) {
    std::string out = TgaHeader(width, height, 32, 8);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((p >> (8 * i)) & 0xFF));
        }
    return out;
}

// A 24-bit uncompressed TGA of one colour (0xRRGGBB).
inline std::string Tga24(int width, int height, uint32_t color) {
    std::string out = TgaHeader(width, height, 24, 0);
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c) out.push_back(static_cast<char>((color >> (8 * c)) & 0xFF));
    return out;
}

// A JPEG (JFIF) of one grey level or colour (0xRRGGBB) through the imaging kit.
inline std::string Jpeg(int width, int height, uint32_t color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(color & 0xFF);
        pixels[i + 1] = static_cast<uint8_t>((color >> 8) & 0xFF);
        pixels[i + 2] = static_cast<uint8_t>((color >> 16) & 0xFF);
        pixels[i + 3] = 255;
    }
    host::CxImage image;
    image.CreateFromArray(pixels.data(), width, height, 32, width * 4, true);
    image.SetJpegQuality(100);
    std::vector<uint8_t> bytes;
    image.Encode(&bytes, host::kCxFormatJpg);
    return std::string(bytes.begin(), bytes.end());
}

class LibraryTree : public ::testing::Test {
  protected:
    LibraryTree() : m_cwd(m_dir.path()) {}

    void TearDown() override { Libraries::Shutdown(); }

    // Writes a file under Data/Library/<library>/.
    void Put(const std::string& library, const std::string& file, const std::string& bytes) {
        testing_support::WriteFile(m_dir / ("Data/Library/" + library + "/" + file), bytes);
    }
    void Remove(const std::string& library, const std::string& file) {
        std::filesystem::remove(m_dir / ("Data/Library/" + library + "/" + file));
    }

    // Lines logged since the test began, or since the log was last cleared, that contain `text`.
    static int Logged(const std::string& text) { return testing_support::LogCapture::Count(text); }
    static size_t LogCount() { return testing_support::LogCapture::Lines().size(); }

    testing_support::TempDir m_dir;
    testing_support::ScopedWorkingDirectory m_cwd;
    testing_support::LogCapture m_log;
};

inline uint32_t PixelAt(const Bitmap& bitmap, int x, int y) {
    return bitmap.Pixels32()[static_cast<size_t>(y * bitmap.width + x)];
}

}  // namespace library_fixture
