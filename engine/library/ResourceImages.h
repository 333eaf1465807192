#pragma once
// Image steps shared by the resources that load pictures.

#include <string>

#include "platform/Bitmap.h"

// Bitmap::Load of `path`; true only when the file was found and decoded into a picture with at
// least one pixel (a file that decodes to nothing counts as damaged).
bool LoadImage(Bitmap* image, const std::string& path);
// LoadImage, and the log line "Image '<path>' failed to load" when it returns false.
bool LoadImageOrReport(Bitmap* image, const std::string& path);
// `target` becomes a 32-bit copy of `source` of the same size.
void CopyTo32(const Bitmap& source, Bitmap* target);
