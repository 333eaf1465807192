// The resources' file operations for preparing a library's folder: Import, DeleteFiles and the
// item file that SetData writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LibraryEntries.h"
#include "LibraryFixture.h"
#include "engine/library/AniGifResource.h"
#include "engine/library/BackgroundResource.h"
#include "engine/library/ElementResource.h"
#include "engine/library/ItemResource.h"
#include "engine/library/LightResource.h"
#include "engine/library/ZktItem.h"

using library_fixture::Jpeg;
using library_fixture::LibraryTree;
using library_fixture::PixelAt;
using library_fixture::Tga32;
using testing_support::ReadFile;

namespace {

using Factory = std::function<std::unique_ptr<Resource>()>;

template <class R>
Factory Of() {
    return [] { return std::make_unique<R>(); };
}

class ResourceFiles : public LibraryTree {
  protected:
    // A resource of the library's folder, as the library reader makes it.
    static std::unique_ptr<Resource> Make(const Factory& factory, const std::string& library,
                                          const std::string& file) {
        std::unique_ptr<Resource> resource = factory();
        resource->SetPath("Data\\Library\\" + library + "\\" + file);
        return resource;
    }

    std::vector<std::string> Listing(const std::string& library) const {
        return library_fixture::FolderNames(m_dir / ("Data/Library/" + library));
    }
};

// 16 x 16 in four quadrants, 0xAARRGGBB: opaque red, transparent green, half-transparent blue,
// opaque white.
std::vector<uint32_t> Quadrants() {
    std::vector<uint32_t> pixels(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] =
                y < 8 ? (x < 8 ? 0xFFC02020 : 0x0020C020) : (x < 8 ? 0x802020C0 : 0xFFFFFFFF);
    return pixels;
}

TEST_F(ResourceFiles, ImportThenDeleteFilesLeavesTheFolderAsItWas) {
    struct Case {
        const char* library;
        Factory factory;
        const char* file;    // the resource's data file in library.ini
        const char* source;  // in the folder "Sources"
        std::vector<std::string> imported;
        bool deletes;
    };
    const std::string picture = Tga32(16, 16, Quadrants());
    const Case cases[] = {
        {"Element",
         Of<ElementResource>(),
         "rock.tga",
         "rock.tga",
         {"rock.jpg", "rock.tga", "rocka.jpg"},
         true},
        {"Background", Of<BackgroundResource>(), "sky.jpg", "sky.jpg", {"sky.jpg"}, true},
        {"AniGifs", Of<AniGifResource>(), "spin.gif", "spin.gif", {"spin.gif"}, true},
        {"Item", Of<ItemResource>(), "Brick.item", "Brick.item", {"Brick.item"}, true},
        // Lights share one file, which deleting one light must not take from the others.
        {"Light", Of<LightResource>(), "glow", "light.tga", {"light.tga"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        Put(c.library, "library.ini", "[data]\n");
        testing_support::WriteFile(m_dir / "Sources" / c.source, picture);
        const std::vector<std::string> before = Listing(c.library);
        std::unique_ptr<Resource> resource = Make(c.factory, c.library, c.file);

        ASSERT_TRUE(resource->Import(std::string("sources\\") + c.source,
                                     "Data\\Library\\" + std::string(c.library) + "\\"));
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), c.imported.begin(), c.imported.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(c.library), expected);
        EXPECT_EQ(ReadFile(m_dir / ("Data/Library/" + std::string(c.library)) / c.source), picture);

        EXPECT_EQ(resource->DeleteFiles(), c.deletes);
        EXPECT_EQ(Listing(c.library), c.deletes ? before : expected);
    }
    EXPECT_EQ(LogCount(), 0u);
}

TEST_F(ResourceFiles, ImportTakesOnlyItsOwnKindAndAFileThatCanBeCopied) {
    struct Case {
        const char* what;
        const char* library;
        Factory factory;
        const char* file;
        const char* source;
        const char* logged;  // null: nothing
    };
    const Case cases[] = {
        {"an element that is not a TGA", "Element", Of<ElementResource>(), "rock.jpg", "rock.tga", nullptr},
        {"a background that is not a JPEG", "Background", Of<BackgroundResource>(), "sky.tga", "sky.jpg",
         nullptr},
        {"a light with an extension", "Light", Of<LightResource>(), "glow.tga", "light.tga", nullptr},
        {"an AniGif that is not a GIF", "AniGifs", Of<AniGifResource>(), "spin.jpg", "spin.gif", nullptr},
        {"an item that is not an item file", "Item", Of<ItemResource>(), "Brick.ini", "Brick.item", nullptr},
        {"an element from a missing source", "Element", Of<ElementResource>(), "rock.tga", "gone.tga",
         nullptr},
        {"a background from a missing source", "Background", Of<BackgroundResource>(), "sky.jpg", "gone.jpg",
         "Error copying file: 2\n"},
        {"a source named ..", "Item", Of<ItemResource>(), "Brick.item", "..", "Error copying file: 22\n"},
    };
    testing_support::WriteFile(m_dir / "Sources/rock.tga", Tga32(2, 2, {1, 2, 3, 4}));
    for (const char* file : {"sky.jpg", "light.tga", "spin.gif", "Brick.item"})
        testing_support::WriteFile(m_dir / "Sources" / file, "bytes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture::Clear();
        Put(c.library, "library.ini", "[data]\n");
        std::unique_ptr<Resource> resource = Make(c.factory, c.library, c.file);
        EXPECT_FALSE(resource->Import(std::string("Sources\\") + c.source,
                                      "Data\\Library\\" + std::string(c.library) + "\\"));
        EXPECT_EQ(Listing(c.library), std::vector<std::string>{"library.ini"});
        EXPECT_EQ(LogCount(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(Logged(c.logged), 1);
        }
    }

    // A name that would leave the folder is never deleted.
    testing_support::WriteFile(m_dir / "Data/Library/x.jpg", "keep");
    std::unique_ptr<Resource> outside = Make(Of<ElementResource>(), "Element", "../x.tga");
    EXPECT_FALSE(outside->DeleteFiles());
    EXPECT_EQ(ReadFile(m_dir / "Data/Library/x.jpg"), "keep");
}

TEST_F(ResourceFiles, AnImportedElementIsTheJpegPairTheElementReads) {
    Put("Element", "library.ini", "[data]\n");
    testing_support::WriteFile(m_dir / "Sources/rock.tga", Tga32(16, 16, Quadrants()));
    std::unique_ptr<Resource> resource = Make(Of<ElementResource>(), "Element", "rock.tga");
    ASSERT_TRUE(resource->Import("Sources\\rock.tga", "Data\\Library\\Element\\"));

    // Black where the source is transparent, its colour elsewhere; the alpha as grey.
    Bitmap color, alpha;
    ASSERT_EQ(color.Load("Data\\Library\\Element\\rock.jpg"), 1);
    ASSERT_EQ(alpha.Load("Data\\Library\\Element\\rocka.jpg"), 1);
    ASSERT_EQ(color.width, 16);
    ASSERT_EQ(alpha.height, 16);
    struct Expected {
        int x, y;
        uint32_t rgb;
        int grey;
    };
    const Expected expected[] = {
        {3, 3, 0xC02020, 255}, {12, 3, 0x000000, 0}, {3, 12, 0x2020C0, 128}, {12, 12, 0xFFFFFF, 255}};
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        EXPECT_TRUE(near(PixelAt(color, e.x, e.y) & 0xFFFFFF, e.rgb)) << std::hex << PixelAt(color, e.x, e.y);
        EXPECT_NEAR(static_cast<int>(PixelAt(alpha, e.x, e.y) & 0xFF), e.grey, 6);
    }

    // Without the TGA the element is drawn from the pair, with the source's alpha.
    Remove("Element", "rock.tga");
    Bitmap* drawn = resource->GetBitmap();
    ASSERT_EQ(drawn->width, 16);
    for (const Expected& e : expected)
        EXPECT_NEAR(static_cast<int>(PixelAt(*drawn, e.x, e.y) >> 24), e.grey, 6);
}

TEST_F(ResourceFiles, ItemDataIsWrittenBackToItsFile) {
    Put("Item", "library.ini",
        "[data]\ndata1 = Brick.item,32,32\ndata2 = Lost\\Gone.item,32,32\n"
        "[groups]\nname1 = g\n[objects]\nname1 = Brick\ngroup1 = g\ndata1 = Brick\n"
        "name2 = Gone\ngroup2 = g\ndata2 = Gone\n");
    Put("Item", "Brick.item", "[item]\r\nsAnimation = Old\r\n");
    ItemLibrary.Init("", "Item");
    ASSERT_TRUE(ItemLibrary.LoadItem());

    ZKT_ITEM block;
    block.sAnimation = "Spin";
    block.sActionOnIdle = "Idle";
    block.sSndOnPickup = "ding";
    EXPECT_EQ(Libraries::AccessObjectData(true, "Item", "Brick", &block, nullptr), &block);
    EXPECT_EQ(ReadFile(m_dir / "Data/Library/Item/Brick.item"),
              "[item]\nsAnimation    = Spin\nsActionOnIdle = Idle\nsSndOnPickup  = ding\n");
    EXPECT_EQ(Listing("Item"), (std::vector<std::string>{"Brick.item", "library.ini"}));

    // A fresh read gives the same texts.
    ItemResource reread;
    reread.SetPath("Data\\Library\\Item\\Brick.item");
    ZKT_ITEM back;
    reread.LoadAndGetData(&back, nullptr);
    EXPECT_EQ(back.sAnimation, "Spin");
    EXPECT_EQ(back.sActionOnIdle, "Idle");
    EXPECT_EQ(back.sSndOnPickup, "ding");

    // A file whose folder does not exist is passed over without a word; the texts are kept.
    testing_support::LogCapture::Clear();
    block.sAnimation = "Far";
    Libraries::AccessObjectData(true, "Item", "Gone", &block, nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/Library/Item/Lost"));
    EXPECT_EQ(Logged("Gone.item"), 1);  // only the read before it: "File not found"
    ZKT_ITEM kept;
    Libraries::AccessObjectData(false, "Item", "Gone", &kept, nullptr);
    EXPECT_EQ(kept.sAnimation, "Far");
}

}  // namespace
