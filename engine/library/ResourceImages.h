#pragma once
// Image steps shared by the resources that load pictures.

#include <string>

#include "platform/Bitmap.h"

// Bitmap::Load of `path`; true only when the file was found and decoded into a picture with at
// least one pixel (a file that decodes to nothing counts as damaged).
bool LoadImage(Bitmap* image, const std::string& path);
// LoadImage, and the log line "Image '<path>' failed to load" when it returns false.
bool LoadImageOrReport(Bitmap* image, const std::string& path);
// `target` becomes `image` at 32 bits of the same size: a 32-bit image is taken over as it is,
// so that a large picture is never held twice; any other is converted into a new 32-bit copy.
void TakeAs32(Bitmap&& image, Bitmap* target);
