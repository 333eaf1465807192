// imagegen OUTDIR: paints every page background of the default data set and writes each, in its
// own format, into OUTDIR under its data file name.
#include <cstdio>
#include <string>

#include "tools/imagegen/Backgrounds.h"
#include "tools/imagegen/Encode.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagegen OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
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
