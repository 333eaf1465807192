// episode build OUT.eed SOURCE | episode dump FILE.eed (see README.md).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/EpisodeFile.h"
#include "tools/episode/EpisodeDump.h"
#include "tools/episode/EpisodeSource.h"

namespace {

int Usage() {
    std::cerr << "usage: episode build OUT.eed SOURCE\n       episode dump FILE.eed\n";
    return 2;
}

int Build(const std::string& outPath, const std::string& sourcePath) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << sourcePath << ": cannot be read\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EpisodeSource source;
    std::vector<std::string> errors;
    if (!ParseEpisodeSource(text, sourcePath, &source, &errors)) {
        for (const auto& error : errors) std::cerr << error << "\n";
        return 1;
    }
    const std::vector<uint8_t> bytes = EpisodeFile::Write(source.cols, source.rows, source.levels);
    const std::string temporary = outPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << outPath << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::cerr << outPath << ": cannot be written\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "build") return Build(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "dump") return DumpEpisode(argv[2], std::cout);
    return Usage();
}
