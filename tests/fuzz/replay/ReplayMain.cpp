// Replays kept fuzz inputs through a fuzz target without libFuzzer: every regular file named on
// the command line, or found directly in a folder named there, is fed to LLVMFuzzerTestOneInput
// once. A missing folder replays nothing; the target's own assertions and the sanitizers judge.
// Names are made absolute first, as a target may change the working directory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty vector's data() may be null; libFuzzer always passes a valid pointer.
    static const uint8_t kEmpty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &kEmpty : bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        paths.push_back(std::filesystem::absolute(argv[i], error));
    }
    int count = 0;
    // Every target also gets the empty input and one byte, so a target with no kept inputs runs.
    static const uint8_t kOne = 0;
    LLVMFuzzerTestOneInput(&kOne, 0);
    LLVMFuzzerTestOneInput(&kOne, 1);
    for (const auto& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                Replay(file);
                ++count;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            Replay(path);
            ++count;
        }
    }
    std::printf("replayed %d kept inputs\n", count);
    return 0;
}
