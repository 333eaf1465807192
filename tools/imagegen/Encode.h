#pragma once

#include "tools/imagegen/Backgrounds.h"
#include "tools/imagegen/Image.h"
#include "tools/imagegen/ImageWriters.h"

namespace ImageGen {

// The whole file of the picture in the given format; JPEG goes through the imaging kit's
// encoder (JFIF, the kit's default quality). Empty when the kit cannot encode it.
Bytes EncodeImage(const Image& image, Format format);

}  // namespace ImageGen
