// packer OUT.dat DIR: writes every regular file below DIR into the data pack OUT.dat, named by
// its path relative to DIR with backslashes, in sorted order.
#include <cstdio>
#include <string>

#include "tools/packer/PackWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: packer OUT.dat DIR\n");
        return 2;
    }
    std::string error;
    if (!packer::PackFolder(argv[2], argv[1], &error)) {
        std::fprintf(stderr, "packer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
