#pragma once

// The page backgrounds of the default data set: one picture per page level, each in one of the
// formats the game decodes. Menu pages are light at the top, where the titles stand in dark
// blue, and deep blue from the menu column down, where the items, paragraphs and the bottom
// line are drawn light; the playing levels are dark throughout with the field and the panel
// marked out.

#include <string>
#include <vector>

#include "tools/imagegen/Image.h"

namespace ImageGen {

enum class Format { Jpeg, Tga, TgaRunLength, Bmp, Pcx24, Pcx8 };

struct Background {
    std::string level;       // the page level that shows it
    std::string objectName;  // its object in the Background library
    std::string fileName;    // its data file in the Background library's folder
    Format format;
};

const std::vector<Background>& PageBackgrounds();

// Paints the background of the given object name; an unknown name gives the plain menu look.
Image PaintBackground(const std::string& objectName);

}  // namespace ImageGen
