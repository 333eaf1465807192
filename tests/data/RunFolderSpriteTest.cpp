// Checks the sprites, the sprite animations and the Item library of the built run folder through
// the game's own readers: every sprite a page draws decodes through the AniGifs library with the
// frames it needs, every piece has its Item object, [item] file and animation with the actions
// and events the game waits for, and every animation file reads strictly and plays the frames
// its GIF holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/AniFile.h"
#include "data/RunFolder.h"
#include "engine/library/Library.h"
#include "engine/library/ZktItem.h"
#include "game/DataNames.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// The frames of one AniGifs object, decoded through its resource: every frame as the library
// hands it out, 32-bit, rows top-down, pixels 0x00RRGGBB.
struct Frames {
    int32_t count = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::vector<uint32_t>> pixels;
};

bool DecodeSprite(const std::string& name, Frames* frames) {
    int32_t count = 0;
    for (int32_t i = 0; i == 0 || i < count; ++i) {
        Bitmap* frame = static_cast<Bitmap*>(
            Libraries::AccessObjectData(false, DataNames::kAniGifLibrary, name,
                                        reinterpret_cast<void*>(static_cast<intptr_t>(i)), &count));
        if (frame == nullptr || frame->width <= 0 || frame->bpp != 32) {
            return false;
        }
        if (i == 0) {
            frames->count = count;
            frames->width = frame->width;
            frames->height = frame->height;
        } else if (frame->width != frames->width || frame->height != frames->height) {
            return false;
        }
        std::vector<uint32_t> pixels(static_cast<std::size_t>(frame->width) *
                                     static_cast<std::size_t>(frame->height));
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            const uint8_t* bgra = frame->pixels + 4 * p;
            pixels[p] =
                (static_cast<uint32_t>(bgra[2]) << 16) | (static_cast<uint32_t>(bgra[1]) << 8) | bgra[0];
        }
        frames->pixels.push_back(std::move(pixels));
    }
    Libraries::ReleaseObjectData(DataNames::kAniGifLibrary, name);
    return frames->count > 0 && static_cast<int32_t>(frames->pixels.size()) == frames->count;
}

uint32_t Key(const Frames& frames) {
    return frames.pixels[0][0];
}

bool Transparent(const Frames& frames, int32_t frame) {
    for (uint32_t pixel : frames.pixels[static_cast<std::size_t>(frame)]) {
        if (pixel != Key(frames)) {
            return false;
        }
    }
    return true;
}

bool CornersAreKey(const Frames& frames) {
    for (const std::vector<uint32_t>& pixels : frames.pixels) {
        const std::size_t w = static_cast<std::size_t>(frames.width);
        const std::size_t last = pixels.size() - 1;
        for (std::size_t at : {std::size_t{0}, w - 1, last - (w - 1), last}) {
            if (pixels[at] != Key(frames)) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::string> s_found;

void Collect(const char* name, int32_t) {
    s_found.emplace_back(name);
}

struct LoadedAnimation {
    std::string path;
    ani_file::File file;
};

// Every animation file the animations' loader enumerates, read strictly; damage is a failure.
const std::vector<LoadedAnimation>& Animations() {
    static const std::vector<LoadedAnimation> s_animations = [] {
        s_found.clear();
        Files::Enumerate(DataNames::kAnimationFolder, DataNames::kAnimationExtensions, Collect, 0);
        std::vector<LoadedAnimation> loaded;
        for (const std::string& path : s_found) {
            std::string bytes;
            if (!run_folder::LoadFile(path, &bytes)) {
                ADD_FAILURE() << "cannot read " << path;
                continue;
            }
            LoadedAnimation animation;
            animation.path = path;
            std::string error;
            if (!ani_file::Parse(bytes, &animation.file, &error)) {
                ADD_FAILURE() << path << ": " << error;
                continue;
            }
            // The game's INI reader sees the same names.
            IniFile ini;
            ini.LoadText(bytes);
            std::string name;
            EXPECT_TRUE(ini.GetString(name, "name", "Animation"));
            EXPECT_EQ(name, animation.file.name) << path;
            for (std::size_t a = 0; a < animation.file.actions.size(); ++a) {
                const ani_file::Action& action = animation.file.actions[a];
                const std::string section = "Action" + std::to_string(a + 1);
                EXPECT_TRUE(ini.GetString(name, "name", section) && name == action.name)
                    << path << " " << section;
                for (std::size_t line = 0; line < action.scriptLines.size(); ++line) {
                    EXPECT_TRUE(ini.GetString(name, "srcstr " + std::to_string(line), section) &&
                                name == action.scriptLines[line])
                        << path << " " << section;
                }
            }
            loaded.push_back(animation);
        }
        return loaded;
    }();
    return s_animations;
}

const ani_file::File* FindAnimation(const std::string& name) {
    for (const LoadedAnimation& animation : Animations()) {
        if (animation.file.name == name) {
            return &animation.file;
        }
    }
    return nullptr;
}

const ani_file::Action* FindAction(const ani_file::File& file, const std::string& name) {
    for (const ani_file::Action& action : file.actions) {
        if (action.name == name) {
            return &action;
        }
    }
    return nullptr;
}

struct PieceUse {
    std::string name;
    bool bonus;
    double cellSize;
};

std::vector<PieceUse> Pieces() {
    std::vector<PieceUse> pieces;
    for (int kind = 1; kind < static_cast<int>(std::size(DataNames::kPieceNames)); ++kind) {
        pieces.push_back(
            {DataNames::kPieceNames[kind], kind >= DataNames::kFirstBonusKind, DataNames::kCellSize});
    }
    for (int kind = 1; kind < static_cast<int>(std::size(DataNames::kLargeFieldPieceNames)); ++kind) {
        pieces.push_back({DataNames::kLargeFieldPieceNames[kind], false, DataNames::kLargeFieldCellSize});
    }
    return pieces;
}

class RunFolderSpriteTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_folder::Open()) << run_folder::Path();
        ASSERT_TRUE(run_folder::LibrariesRead());
    }
};

TEST_F(RunFolderSpriteTest, EverySpriteThePagesDrawDecodesWithItsFrames) {
    for (const DataNames::SpriteUse& use : DataNames::kSprites) {
        SCOPED_TRACE(use.name);
        ASSERT_NE(Libraries::FindObject(DataNames::kAniGifLibrary, use.name), nullptr);
        Frames frames;
        ASSERT_TRUE(DecodeSprite(use.name, &frames));
        EXPECT_GE(frames.count, use.minFrames);
        EXPECT_LE(frames.count, use.maxFrames);
        if (use.frameWidth != 0) {
            EXPECT_EQ(frames.width, use.frameWidth);
            EXPECT_EQ(frames.height, use.frameHeight);
        }
        // A sheet lays frames in rows of 800 / width; one row must hold a whole frame.
        EXPECT_LE(frames.width, 800);
        if (use.keyed) {
            EXPECT_TRUE(CornersAreKey(frames)) << "the corners show the key colour, so they are transparent";
            EXPECT_FALSE(Transparent(frames, 0)) << "nothing to see";
        }
    }
}

TEST_F(RunFolderSpriteTest, EveryPieceHasItsItemObjectAndItemFile) {
    for (const PieceUse& piece : Pieces()) {
        SCOPED_TRACE(piece.name);
        const LibraryObject* object = Libraries::FindObject(DataNames::kItemLibrary, piece.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->dataName, piece.name);
        ZKT_ITEM item;
        ASSERT_NE(Libraries::AccessObjectData(false, DataNames::kItemLibrary, piece.name, &item, nullptr),
                  nullptr);
        // The renderer plays the item's animation and idle action every frame: the animation must
        // be the piece's own, and no idle action may override the actions the piece starts.
        EXPECT_EQ(item.sAnimation, piece.name);
        EXPECT_EQ(item.sActionOnIdle, "");
        EXPECT_NE(FindAnimation(piece.name), nullptr);
    }
}

TEST_F(RunFolderSpriteTest, EveryPieceAnimationHasTheActionsAndEventsTheGameAwaits) {
    for (const PieceUse& piece : Pieces()) {
        SCOPED_TRACE(piece.name);
        const ani_file::File* animation = FindAnimation(piece.name);
        ASSERT_NE(animation, nullptr);
        int64_t appearAndDisappear = 0;
        for (const DataNames::ActionUse& use : DataNames::kPieceActions) {
            if (use.bonusesOnly && !piece.bonus) {
                continue;
            }
            SCOPED_TRACE(use.action);
            const ani_file::Action* action = FindAction(*animation, use.action);
            ASSERT_NE(action, nullptr);
            const ani_file::Run run = ani_file::Simulate(action->commands, action->delay);
            ASSERT_FALSE(run.frames.empty());
            if (use.event != nullptr) {
                EXPECT_EQ(run.event, use.event) << "the piece would wait for ever";
            } else {
                EXPECT_EQ(run.event, "") << "an event nobody waits for";
            }
            if (std::string(use.action) == "Appear" || std::string(use.action) == "Disappear") {
                appearAndDisappear += run.milliseconds;
            }
            // Items stand with their top-left corner on the cell.
            EXPECT_EQ(action->pivotX, 0);
            EXPECT_EQ(action->pivotY, 0);
            ASSERT_EQ(action->gifs.size(), 1u);
            Frames frames;
            ASSERT_TRUE(DecodeSprite(action->gifs[0].name, &frames)) << action->gifs[0].name;
            EXPECT_LE(frames.width, piece.cellSize);
            EXPECT_LE(frames.height, piece.cellSize);
            if (std::string(use.action) == "Disappear") {
                EXPECT_TRUE(Transparent(frames, frames.count - 1))
                    << "the last frame stays in the item cache";
            }
        }
        // When the last free cell fills and a line goes, the field counts as stuck until the
        // pieces are gone: 30 frames of 10 ms end the game.
        EXPECT_LT(appearAndDisappear, 300);
    }
}

TEST_F(RunFolderSpriteTest, EveryAnimationFileReadsStrictlyAndPlaysFramesItsGifHolds) {
    ASSERT_FALSE(Animations().empty());
    std::set<std::string> names;
    std::set<std::string> pieces;
    for (const PieceUse& piece : Pieces()) {
        pieces.insert(piece.name);
    }
    int loose = 0;
    for (const LoadedAnimation& animation : Animations()) {
        SCOPED_TRACE(animation.path);
        loose += run_folder::IsLoose(animation.path) ? 1 : 0;
        EXPECT_TRUE(names.insert(animation.file.name).second) << "a second file of this name is skipped";
        EXPECT_EQ(pieces.count(animation.file.name), 1u) << "an animation no piece plays";
        for (const ani_file::Action& action : animation.file.actions) {
            SCOPED_TRACE(action.name);
            EXPECT_GT(action.delay, 0);
            int32_t total = 0;
            for (const ani_file::GifReference& gif : action.gifs) {
                Frames frames;
                ASSERT_TRUE(DecodeSprite(gif.name, &frames)) << gif.name;
                EXPECT_EQ(gif.frames, frames.count);
                EXPECT_EQ(gif.width, frames.width);
                EXPECT_EQ(gif.height, frames.height);
                EXPECT_EQ(gif.flipX, 0);
                EXPECT_EQ(gif.flipY, 0);
                EXPECT_TRUE(CornersAreKey(frames));
                // The item cache is keyed on black: a black pixel would vanish there.
                for (const std::vector<uint32_t>& pixels : frames.pixels) {
                    for (uint32_t pixel : pixels) {
                        ASSERT_NE(pixel, 0u) << gif.name;
                    }
                }
                total += frames.count;
            }
            EXPECT_EQ(action.dirOffset, total) << "frames past one direction would wrap";
            for (const ani_file::Command& command : action.commands) {
                if (command.op == ani_file::Op::Frame) {
                    EXPECT_LT(command.value, total);
                }
            }
        }
    }
    EXPECT_GE(loose, 1);
    EXPECT_LT(loose, static_cast<int>(Animations().size()));
}

TEST_F(RunFolderSpriteTest, EveryAniGifsObjectIsUsedAndDecodes) {
    std::set<std::string> used;
    for (const DataNames::SpriteUse& use : DataNames::kSprites) {
        used.insert(use.name);
    }
    for (const LoadedAnimation& animation : Animations()) {
        for (const ani_file::Action& action : animation.file.actions) {
            for (const ani_file::GifReference& gif : action.gifs) {
                used.insert(gif.name);
            }
        }
    }
    const Library* library = Libraries::FindLibrary(DataNames::kAniGifLibrary);
    ASSERT_NE(library, nullptr);
    int loose = 0;
    for (const LibraryObject& object : library->Objects()) {
        SCOPED_TRACE(object.name);
        EXPECT_EQ(used.count(object.name), 1u) << "a sprite nothing draws";
        EXPECT_EQ(object.dataName, object.name);
        Frames frames;
        ASSERT_TRUE(DecodeSprite(object.name, &frames));
        // The size written in library.ini is the first frame's.
        EXPECT_EQ(object.size.x, frames.width);
        EXPECT_EQ(object.size.y, frames.height);
        loose += run_folder::IsLoose("Data\\Library\\AniGifs\\" + object.name + ".gif") ? 1 : 0;
    }
    EXPECT_GE(loose, 1);
}

}  // namespace
