// imagegen OUTDIR: paints every page background of the default data set and writes each, in its
// own format, into OUTDIR under its data file name.
// imagegen sprites OUTDIR: paints every sprite and writes the AniGifs and Item libraries and the
// sprite animations under OUTDIR/game (for the game pack) and OUTDIR/loose (left loose).
#include <cstdio>
#include <string>

#include "tools/imagegen/Backgrounds.h"
#include "tools/imagegen/Encode.h"
#include "tools/imagegen/SpriteSet.h"

namespace {

int WriteBackgrounds(const std::string& folder) {
    for (const ImageGen::Background& background : ImageGen::PageBackgrounds()) {
        const ImageGen::Bytes bytes =
            ImageGen::EncodeImage(ImageGen::PaintBackground(background.objectName), background.format);
        const std::string path = folder + "/" + background.fileName;
        if (bytes.empty()) {
            std::fprintf(stderr, "imagegen: cannot encode %s\n", path.c_str());
            return 1;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
            return 1;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        return WriteBackgrounds(argv[1]);
    }
    if (argc == 3 && std::string(argv[1]) == "sprites") {
        return ImageGen::WriteSpriteSet(ImageGen::BuildSpriteSet(), argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: imagegen OUTDIR | imagegen sprites OUTDIR\n");
    return 2;
}
