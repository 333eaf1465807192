#pragma once
// Writing a 32-bit picture as a JPEG file, until the imaging kit's own save takes its place.

#include <cstdint>
#include <string>

namespace host::pending {

// Saves `pixels` (0x00RRGGBB, rows top-down, `width` pixels a row) at the given quality.
// False when the file cannot be written or the size is out of range.
bool SaveJpeg(const std::string& path, int32_t width, int32_t height, const uint32_t* pixels, int quality = 75);

}  // namespace host::pending
