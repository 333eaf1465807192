#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFakes.h"
#include "TestSupport.h"
#include "engine/AnimationDescription.h"
#include "engine/scene/Engine.h"
#include "host/Files.h"
#include "host/Surface.h"
#include "platform/Files.h"

namespace {

using animation_test::AnimationTest;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kBrick =
    "[Animation]\n"
    "name = Brick1\n"
    "[Action1]\n"
    "name = Stay\n"
    "diroffset = 4\n"
    "delay = 50\n"
    "pivotX = 3\n"
    "pivotY = 7\n"
    "key = K\n"
    "gif1name = brick_stay\n"
    "gif1size = 10,12,4\n"
    "gif1flags = 1,0\n"
    "srcstr 0 = frame(0);\n"
    "srcstr 1 = frame(1);goto(0);\n"
    "[Action2]\n"
    "name = Disappear\n"
    "gif1name = brick_gone\n"
    "gif1size = 10 12\n"
    "gif2name = brick_dust\n"
    "srcstr 0 = frame(0); event(DESTROY_END);\n"
    "srcstr 2 = frame(9);\n"
    "[Action3]\n"
    "name = Plain\n"
    "delay = 0\n"
    "[Action5]\n"
    "name = Unread\n";

class AnimationFiles : public AnimationTest {
  protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Files::ResetForTest();
        host::ForgetCachedListings();
        m_oldBase = Engine::BaseDirectory;
        m_oldCwd = std::filesystem::current_path();
        Engine::BaseDirectory = m_dir.str() + "\\";
        std::filesystem::current_path(m_dir.path());
        Files::MountPack("game.dat", "", 1);  // no pack: only the working directory is kept
        frames.AddGif("brick_stay", 6, 20, 16);
        frames.AddGif("brick_gone", 3, 20, 16);
    }
    void TearDown() override {
        AnimationTest::TearDown();
        std::filesystem::current_path(m_oldCwd);
        Engine::BaseDirectory = m_oldBase;
        Files::ResetForTest();
        host::ForgetCachedListings();
    }
    void Write(const std::string& relative, const std::string& text) { WriteFile(m_dir / relative, text); }

    TempDir m_dir;
    std::string m_oldBase;
    std::filesystem::path m_oldCwd;
};

TEST_F(AnimationFiles, ReadsSectionsKeysAndScripts) {
    Write("Data/Library/Animation/brick.ani", kBrick);
    ASSERT_TRUE(Animations::LoadAll());
    ASSERT_EQ(Animations::List.size(), 1u);
    Animation& brick = *Animations::List[0];
    EXPECT_EQ(brick.name, "Brick1");
    ASSERT_EQ(brick.actions.size(), 3u);  // [Action5] follows a gap

    Animation::Action& stay = *brick.actions[0];
    EXPECT_EQ(stay.sName, "Stay");
    EXPECT_EQ(stay.sType, "Animation::Action");
    EXPECT_EQ(stay.animationName, "Brick1");
    EXPECT_EQ(stay.dwNextDirection, 4u);
    EXPECT_EQ(stay.dwPlayingDelay, 50);
    EXPECT_EQ(stay.nPivotX, 3);
    EXPECT_EQ(stay.nPivotY, 7);
    EXPECT_EQ(stay.sBindedKey, "K");
    EXPECT_EQ(stay.script, "frame(0);\r\nframe(1);goto(0);\r\n");
    EXPECT_EQ(stay.compileStatus, -1);
    EXPECT_EQ(stay.commands.size(), 3u);
    ASSERT_EQ(stay.gifReferences.size(), 1u);
    const Animation::ANIGIF_REFERENCE& stayGif = *stay.gifReferences[0];
    EXPECT_EQ(stayGif.surfaceName, "Animation.Brick1.Stay.Surface#1");
    EXPECT_EQ(stayGif.sAniGifName, "brick_stay");
    EXPECT_EQ(stayGif.dwFrameSizeX, 10);  // provisional until the atlas is built
    EXPECT_EQ(stayGif.dwFrameSizeY, 12);
    EXPECT_EQ(stayGif.dwFrames, 4u);
    EXPECT_EQ(stayGif.bFlipX, 1);
    EXPECT_EQ(stayGif.bFlipY, 0);
    EXPECT_EQ(stayGif.surface, nullptr);  // atlases wait for their first demand

    Animation::Action& gone = *brick.actions[1];
    EXPECT_EQ(gone.dwNextDirection, 0u);  // no diroffset, although the GIF had 3 frames
    EXPECT_EQ(gone.dwPlayingDelay, 30);
    EXPECT_EQ(gone.nPivotX, 0);
    EXPECT_EQ(gone.nPivotY, 0);
    EXPECT_EQ(gone.script, "frame(0); event(DESTROY_END);\r\n");  // srcstr 2 follows a gap
    ASSERT_EQ(gone.gifReferences.size(), 2u);
    EXPECT_EQ(gone.gifReferences[0]->dwFrames, 0u);  // "10 12": the missing count is 0
    EXPECT_EQ(gone.gifReferences[0]->dwFrameSizeY, 12);
    EXPECT_EQ(gone.gifReferences[1]->surfaceName, "Animation.Brick1.Disappear.Surface#2");
    EXPECT_EQ(gone.gifReferences[1]->dwFrameSizeX, 0);

    Animation::Action& plain = *brick.actions[2];
    EXPECT_EQ(plain.dwPlayingDelay, 30);
    EXPECT_EQ(plain.nPivotX, -1);  // no GIF: the pivot keeps its constructor values
    EXPECT_EQ(plain.nPivotY, -1);
    EXPECT_TRUE(plain.script.empty());
    EXPECT_EQ(plain.compileStatus, -1);
    EXPECT_TRUE(plain.commands.empty());

    // Loading asks no GIF for anything: the file gives every value that the frames could.
    EXPECT_TRUE(frames.requests.empty());
    // A default script made afterwards still stops where the GIF's frames end: six, though the
    // file's size says four.
    stay.dwNextDirection = 9;
    stay.MakeDefaultScript();
    EXPECT_EQ(stay.commands.size(), 6u);
    EXPECT_EQ(frames.requests["brick_stay"], 1);
}

TEST_F(AnimationFiles, FirstFileOfANameWinsAndNamesCompareExactlyAtLoad) {
    Write("Data/Library/Animation/a.ani",
          "[Animation]\nname = Coin\n[Action1]\nname = Stay\nsrcstr 0 = frame(1)\n");
    Write("Data/Library/Animation/b.ani", "[Animation]\nname = Coin\n[Action1]\nname = Other\n");
    Write("Data/Other/c.ani", "[Animation]\nname = coin\n[Action1]\nname = Stay\nsrcstr 0 = frame(2)\n");
    Write("Data/Other/d.ani", "[Animation]\n[Action1]\nname = Stay\n");  // no name: skipped
    Write("Data/Other/e.txt", "[Animation]\nname = Text\n");
    Write("Other/f.ani", "[Animation]\nname = Outside\n");
    Animations::LoadAll();
    ASSERT_EQ(Animations::List.size(), 2u);
    EXPECT_EQ(Animations::List[0]->name, "Coin");
    ASSERT_EQ(Animations::List[0]->actions.size(), 1u);
    EXPECT_EQ(Animations::List[0]->actions[0]->sName, "Stay");
    EXPECT_EQ(Animations::List[1]->name, "coin");
    EXPECT_EQ(Animations::Find("COIN"), nullptr);
    EXPECT_EQ(Animations::Find("coin"), Animations::List[1].get());
    EXPECT_EQ(Animations::List[0]->FindAction("stay"), nullptr);

    // When played, names ignore case: both animations update the state, which ends on the last.
    // Its "Stay" has the index of the one just started, so it counts as playing and only advances.
    AnimationState state;
    Animations::Play("COIN", "STAY", state);
    EXPECT_EQ(state.animation, 1);
    EXPECT_EQ(state.action, 0);
    EXPECT_EQ(state.frame, 1);
    EXPECT_EQ(Count("Animations::LoadFile"), 0);
}

TEST_F(AnimationFiles, ReloadKeepsTheIndexesOfPlayStates) {
    Write("Data/Library/Animation/brick.ani", kBrick);
    Write("Data/Library/Animation/coin.ani",
          "[Animation]\nname = Coin\n[Action1]\nname = Spin\nsrcstr 0 = frame(0)\n");
    Animations::LoadAll();
    AnimationState state;
    Animations::Play("coin", "spin", state);
    ASSERT_EQ(state.animation, 1);
    Animations::Shutdown();
    EXPECT_TRUE(Animations::List.empty());
    Animations::LoadAll();
    ASSERT_EQ(Animations::List.size(), 2u);
    EXPECT_EQ(Animations::List[static_cast<size_t>(state.animation)]->name, "Coin");
}

TEST_F(AnimationFiles, RepeatedActionSectionsMerge) {
    Write("Data/x.ani",
          "[Animation]\nname = M\n"
          "[Action1]\nname = Stay\ndiroffset = 2\ndelay = 10\ngif1name = brick_stay\ngif1size = 1,2,3\n"
          "srcstr 0 = frame(0)\n"
          "[Action2]\nname = Stay\ndelay = 20\npivotX = 5\ngif1name = brick_gone\ngif1size = 7,8,9\n"
          "srcstr 0 = frame(1)\n");
    Animations::LoadAll();
    ASSERT_EQ(Animations::List.size(), 1u);
    ASSERT_EQ(Animations::List[0]->actions.size(), 1u);
    Animation::Action& stay = *Animations::List[0]->actions[0];
    ASSERT_EQ(stay.gifReferences.size(), 2u);
    EXPECT_EQ(stay.gifReferences[0]->sAniGifName, "brick_stay");
    EXPECT_EQ(stay.gifReferences[0]->dwFrameSizeX, 7);  // the second section's first GIF values
    EXPECT_EQ(stay.gifReferences[1]->sAniGifName, "brick_gone");
    EXPECT_EQ(stay.gifReferences[1]->dwFrameSizeX, 0);
    EXPECT_EQ(stay.dwNextDirection, 0u);
    EXPECT_EQ(stay.dwPlayingDelay, 20);
    EXPECT_EQ(stay.nPivotX, 5);
    EXPECT_EQ(stay.script, "frame(1)\r\n");
}

TEST_F(AnimationFiles, ARepeatedActionWithAHugeFramesPerDirectionLoadsAtOnce) {
    // The second section's first GIF reference is added while the first one's diroffset stands.
    Write("Data/x.ani",
          "[Animation]\nname = Huge\n"
          "[Action1]\nname = Stay\ndiroffset = 2222222222\n"
          "[Action2]\nname = Stay\ndiroffset = 2222222222\ngif1name = brick_stay\ngif1size = 20,16,6\n"
          "srcstr 0 = frame(1)\n");
    Animations::LoadAll();
    ASSERT_EQ(Animations::List.size(), 1u);
    ASSERT_EQ(Animations::List[0]->actions.size(), 1u);
    Animation::Action& stay = *Animations::List[0]->actions[0];
    EXPECT_EQ(stay.dwNextDirection, 2147483647u);  // the number as read, at the top of its range
    EXPECT_EQ(stay.script, "frame(1)\r\n");
    EXPECT_EQ(stay.compileStatus, -1);
    EXPECT_TRUE(frames.requests.empty());
}

TEST_F(AnimationFiles, DamagedValuesAndRefusedNames) {
    const std::string longList = std::string(300, '9') + ",5,6";
    Write("Data/a.ani",
          "[Animation]\nname = Damaged\n"
          "[Action1]\nname = Stay\ngif1name = brick_stay\ngif1size = ,, ,\ngif1flags = 258\n"
          "gif2name = brick_gone\ngif2size = " +
              longList +
              "\n"
              "gif3name = ../escape\ngif4name = brick_gone\n");
    Write("Data/b.ani", "[Animation]\nname = ../../evil\n[Action1]\nname = Stay\n");
    Write("Data/c.ani", "[Animation]\nname = /abs\n");
    Animations::LoadAll();
    ASSERT_EQ(Animations::List.size(), 1u);
    Animation::Action& stay = *Animations::List[0]->actions[0];
    ASSERT_EQ(stay.gifReferences.size(), 2u);  // the refused name ends the list
    EXPECT_EQ(stay.gifReferences[0]->dwFrameSizeX, 0);
    EXPECT_EQ(stay.gifReferences[0]->dwFrames, 0u);
    EXPECT_EQ(stay.gifReferences[0]->bFlipX, 2);  // the low byte of 258
    EXPECT_EQ(stay.gifReferences[0]->bFlipY, 0);
    // 255 characters fit the buffer: one saturated number, the rest cut away.
    EXPECT_EQ(stay.gifReferences[1]->dwFrameSizeX, INT32_MAX);
    EXPECT_EQ(stay.gifReferences[1]->dwFrameSizeY, 0);
    EXPECT_EQ(Count("Refused GIF name '../escape'"), 1);
    EXPECT_EQ(Count("Refused animation name '../../evil'"), 1);
    EXPECT_EQ(Count("Refused animation name '/abs'"), 1);
}

TEST_F(AnimationFiles, AFileThatCannotBeReadIsSkipped) {
    EXPECT_FALSE(Animations::LoadFile("Data\\missing.ani", 0));
    EXPECT_FALSE(Animations::LoadFile(nullptr, 0));
    Write("Data/empty.ani", "");
    EXPECT_TRUE(Animations::LoadFile("Data\\empty.ani", 0));
    EXPECT_TRUE(Animations::List.empty());
}

TEST_F(AnimationFiles, ItemPreviewIsFrameZeroOfTheIdleAction) {
    Write("Data/Library/Animation/brick.ani", kBrick);
    Animations::LoadAll();
    Bitmap image;
    EXPECT_FALSE(Animations::ItemPreview("Missing", "Stay", &image));
    EXPECT_TRUE(Animations::ItemPreview("Brick1", "Nothing", &image));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(Animations::ItemPreview("Brick1", "Stay", &image));
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.Pixels32()[1], 0xFF000001u);
    EXPECT_EQ(frames.releases["brick_stay"], 1);
}

TEST_F(AnimationFiles, SaveAllWritesEachAnimationInItsLayoutAndReadsBackTheSame) {
    Write("Data/Library/Animation/brick.ani", kBrick);
    ASSERT_TRUE(Animations::LoadAll());
    // A script with an empty line, which vanishes, and a last line without its line end.
    Animation& extra = *Animations::GetOrCreate("Extra");
    extra.AddAction("Blink");
    extra.FindAction("Blink")->script = "frame(0);\r\n\r\ndelay(5);\r\nframe(1);";
    extra.FindAction("Blink")->CompileScript();
    const std::string loaded = animation_test::Described();

    ASSERT_TRUE(Animations::SaveAll());
    EXPECT_EQ(testing_support::ReadFile(m_dir / "Data/Library/Animation/Brick1.ani"),
              "[Animation]\nname = Brick1\n"
              "[Action1]\nname = Stay\ndiroffset = 4\ndelay = 50\nkey = K\npivotX = 3\npivotY = 7\n"
              "gif1name  = brick_stay\ngif1size  = 10,12,4\ngif1flags = 1,0\n"
              "srcstr 0 = frame(0);\nsrcstr 1 = frame(1);goto(0);\n\n"
              "[Action2]\nname = Disappear\ndiroffset = 0\ndelay = 30\nkey = \npivotX = 0\npivotY = 0\n"
              "gif1name  = brick_gone\ngif1size  = 10,12,0\ngif1flags = 0,0\n"
              "gif2name  = brick_dust\ngif2size  = 0,0,0\ngif2flags = 0,0\n"
              "srcstr 0 = frame(0); event(DESTROY_END);\n\n"
              "[Action3]\nname = Plain\ndiroffset = 0\ndelay = 30\nkey = \npivotX = -1\npivotY = -1\n\n");
    EXPECT_EQ(testing_support::ReadFile(m_dir / "Data/Library/Animation/Extra.ani"),
              "[Animation]\nname = Extra\n"
              "[Action1]\nname = Blink\ndiroffset = 0\ndelay = 30\nkey = \npivotX = -1\npivotY = -1\n"
              "srcstr 0 = frame(0);\nsrcstr 1 = delay(5);\nsrcstr 2 = frame(1);\n\n");

    // Read again from the written files alone.
    Animations::Shutdown();
    std::filesystem::remove(m_dir / "Data/Library/Animation/brick.ani");
    host::ForgetCachedListings();
    ASSERT_TRUE(Animations::LoadAll());
    EXPECT_EQ(animation_test::Described(), loaded);
}

TEST_F(AnimationFiles, ShutdownWritesBackOnlyWhileTheSwitchIsSet) {
    std::filesystem::create_directories(m_dir / "Data/Library/Animation");
    for (bool writeBack : {false, true}) {
        SCOPED_TRACE(writeBack);
        std::filesystem::remove(m_dir / "Data/Library/Animation/Brick1.ani");
        Write("Data/brick.ani", kBrick);
        Animations::LoadAll();
        Animations::WriteBackData = writeBack;
        Animations::Shutdown();
        Animations::WriteBackData = false;
        EXPECT_TRUE(Animations::List.empty());
        EXPECT_EQ(std::filesystem::exists(m_dir / "Data/Library/Animation/Brick1.ani"), writeBack);
    }
}

TEST_F(AnimationFiles, SaveAllStopsAtTheFirstFileThatCannotBeWritten) {
    std::filesystem::create_directories(m_dir / "Data/Library/Animation");
    struct Case {
        const char* what;
        const char* blocked;  // the second of three animations
        const char* logged;   // null: nothing
    };
    const Case cases[] = {
        {"a folder that does not exist", "Missing\\Coin", nullptr},
        {"a name that leaves the folder", "..\\..\\Coin", "Animations::SaveAll. Refused animation name"},
        {"an absolute name", "/tmp/Coin", "Animations::SaveAll. Refused animation name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture::Clear();
        Animations::GetOrCreate("First");
        Animations::GetOrCreate(c.blocked);
        Animations::GetOrCreate("Third");
        EXPECT_FALSE(Animations::SaveAll());
        EXPECT_TRUE(std::filesystem::exists(m_dir / "Data/Library/Animation/First.ani"));
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/Library/Animation/Third.ani"));
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Coin.ani"));
        EXPECT_EQ(Count("Refused animation name"), c.logged ? 1 : 0);
        std::filesystem::remove(m_dir / "Data/Library/Animation/First.ani");
        Animations::Shutdown();
    }
}

}  // namespace
