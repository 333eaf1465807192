// datakit text SOURCE OUT: a translated-text file from its UTF-8 source.
// datakit ini SOURCE OUT:  a library.ini in canonical form from its source.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/datakit/DataKit.h"

namespace {

bool ReadAll(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: datakit text|ini SOURCE OUT\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "text" && mode != "ini") {
        std::fprintf(stderr, "datakit: unknown conversion %s\n", argv[1]);
        return 2;
    }
    std::string source;
    if (!ReadAll(argv[2], &source)) {
        std::fprintf(stderr, "datakit: cannot read %s\n", argv[2]);
        return 1;
    }
    const DataKit::Result result =
        mode == "text" ? DataKit::ConvertTextSource(source) : DataKit::ConvertIniSource(source);
    if (!result.ok) {
        std::fprintf(stderr, "%s:%s\n", argv[2], result.error.c_str());
        return 1;
    }
    if (!WriteAll(argv[3], result.bytes)) {
        std::fprintf(stderr, "datakit: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
