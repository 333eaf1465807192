// soundgen OUTDIR: synthesises every sound effect and music track of the default data set and
// writes them under OUTDIR/game (for the game pack) and OUTDIR/loose (left loose in the run
// folder): Data/Library/Sound/NAME.ogg and Data/Library/Music/NAME.it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundgen/Music.h"
#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/Sounds.h"

namespace {

// One sound and one track stay loose, so both ways of finding them are used.
constexpr const char* kLooseSound = "cheers";
constexpr const char* kLooseTrack = "starlit_path";

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail() || bytes.empty()) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    auto library = [&root](bool loose) { return root / (loose ? "loose" : "game") / "Data" / "Library"; };
    for (const SoundGen::SoundEffect& effect : SoundGen::MakeSoundEffects()) {
        const auto bytes = SoundGen::EncodeOgg(effect.samples, SoundGen::kRate, 0.3f);
        if (!Write(library(effect.name == kLooseSound) / "Sound" / (effect.name + ".ogg"), bytes)) {
            return 1;
        }
    }
    for (const SoundGen::MusicTrack& track : SoundGen::MakeMusic()) {
        if (!Write(library(track.name == kLooseTrack) / "Music" / (track.name + ".it"), track.module)) {
            return 1;
        }
    }
    return 0;
}
