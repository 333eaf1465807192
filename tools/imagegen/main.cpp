// imagegen OUTDIR: paints every page background of the default data set and writes each, in its
// own format, into OUTDIR under its data file name.
// imagegen sprites OUTDIR: paints every sprite and writes the AniGifs and Item libraries and the
// sprite animations under OUTDIR/game (for the game pack) and OUTDIR/loose (left loose).
// imagegen icons OUTDIR NAME: paints the game's icon and writes it as
// OUTDIR/hicolor/SIZExSIZE/apps/NAME.png for every size of the desktop's icon theme and as
// OUTDIR/window.tga for the game's window.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/imagegen/Backgrounds.h"
#include "tools/imagegen/Encode.h"
#include "tools/imagegen/Icon.h"
#include "tools/imagegen/ImageWriters.h"
#include "tools/imagegen/SpriteSet.h"

namespace {

bool WriteBytes(const std::string& path, const ImageGen::Bytes& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "imagegen: cannot encode %s\n", path.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int WriteBackgrounds(const std::string& folder) {
    for (const ImageGen::Background& background : ImageGen::PageBackgrounds()) {
        const ImageGen::Bytes bytes =
            ImageGen::EncodeImage(ImageGen::PaintBackground(background.objectName), background.format);
        if (!WriteBytes(folder + "/" + background.fileName, bytes)) {
            return 1;
        }
    }
    return 0;
}

int WriteIcons(const std::string& folder, const std::string& name) {
    for (const int size : ImageGen::kIconSizes) {
        const std::string side = std::to_string(size);
        const std::string apps = folder + "/hicolor/" + side + "x" + side + "/apps";
        std::error_code error;
        std::filesystem::create_directories(apps, error);
        if (!WriteBytes(apps + "/" + name + ".png", ImageGen::EncodePng(ImageGen::PaintIcon(size)))) {
            return 1;
        }
    }
    const ImageGen::Bytes window = ImageGen::EncodeTga32(ImageGen::PaintIcon(ImageGen::kWindowIconSize));
    return WriteBytes(folder + "/window.tga", window) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        return WriteBackgrounds(argv[1]);
    }
    if (argc == 3 && std::string(argv[1]) == "sprites") {
        return ImageGen::WriteSpriteSet(ImageGen::BuildSpriteSet(), argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "icons") {
        return WriteIcons(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: imagegen OUTDIR | imagegen sprites OUTDIR | imagegen icons OUTDIR NAME\n");
    return 2;
}
