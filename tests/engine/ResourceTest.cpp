#include "engine/library/Resource.h"

#include <gtest/gtest.h>

#include "LibraryFixture.h"
#include "engine/library/BackgroundResource.h"
#include "engine/library/ElementResource.h"
#include "engine/library/ItemResource.h"
#include "engine/library/Library.h"
#include "engine/library/LightResource.h"
#include "engine/library/ZktItem.h"

using library_fixture::Jpeg;
using library_fixture::LibraryTree;
using library_fixture::PixelAt;
using library_fixture::Tga24;
using library_fixture::Tga32;

namespace {

class ResourceTest : public LibraryTree {
  protected:
    // One library with one object "thing" over the data file `file`.
    Library& Make(Library& library, const std::string& name, const std::string& file,
                  const std::string& extra = "") {
        const std::string base = file.substr(0, file.rfind('.'));
        Put(name, "library.ini",
            "[data]\ndata1 = " + file + ",4,2\n" + extra +
                "[groups]\nname1 = g\n[objects]\nname1 = thing\ngroup1 = g\n"
                "data1 = " +
                base + "\nname2 = other\ngroup2 = g\ndata2 = second\n");
        library.Init("", name);
        return library;
    }
};

// The element's pixel (1, 0), or 0 when nothing loaded.
struct ElementCase {
    const char* name;
    bool tga, jpg, mask, narrowMask;
    bool loaded;
    uint32_t alpha;  // of every pixel when loaded
    int loggedLines;
};

TEST_F(ResourceTest, ElementImagesFromTgaOrJpegWithMask) {
    const ElementCase cases[] = {
        {"tga only", true, false, false, false, true, 0x40, 0},
        {"tga and jpeg", true, true, true, false, true, 0x40, 0},
        {"jpeg and mask", false, true, true, false, true, 0x80, 0},
        {"jpeg alone", false, true, false, false, true, 0xC0, 2},
        {"narrow mask", false, true, true, true, false, 0, 1},
        {"nothing", false, false, false, false, false, 0, 2},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"rock.tga", "rock.jpg", "rocka.jpg"}) Remove("Element", file);
        if (c.tga) Put("Element", "rock.tga", Tga32(4, 2, std::vector<uint32_t>(8, 0x40112233)));
        if (c.jpg) Put("Element", "rock.jpg", Jpeg(4, 2, 0xC0C0C0));
        if (c.mask) Put("Element", "rocka.jpg", Jpeg(c.narrowMask ? 3 : 4, 2, 0x808080));
        Library& library = Make(ElementLibrary, "Element", "rock.tga");
        ASSERT_TRUE(library.LoadElement());
        testing_support::LogCapture::Clear();

        for (int use = 0; use < 3; ++use) {
            Bitmap* bitmap = library.GetObjectBitmap("thing");
            if (!c.loaded) {
                EXPECT_EQ(bitmap, nullptr);
                continue;
            }
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->bpp, 32);
            EXPECT_EQ(bitmap->width, 4);
            EXPECT_EQ(bitmap->height, 2);
            for (int i = 0; i < 8; ++i) {
                const uint32_t alpha = bitmap->Pixels32()[i] >> 24;
                EXPECT_NEAR(static_cast<int>(alpha), static_cast<int>(c.alpha), 2) << i;
            }
        }
        // A failure is logged by the first use only.
        EXPECT_EQ(static_cast<int>(LogCount()), c.loggedLines);
        if (std::string(c.name) == "jpeg alone") {
            EXPECT_EQ(Logged("Bitmap::Load( Data\\Library\\Element\\rocka.jpg ). File not found\n"), 1);
            EXPECT_EQ(Logged("Image has no alpha channel 'Data\\Library\\Element\\rock.jpg'\n"), 1);
        }
        if (std::string(c.name) == "narrow mask") {
            EXPECT_EQ(Logged("Sizes don't match for 'Data\\Library\\Element\\rock.jpg'\n"), 1);
        }
        if (std::string(c.name) == "nothing") {
            EXPECT_EQ(Logged("Image 'Data\\Library\\Element\\rock.jpg' failed to load\n"), 1);
        }
        library.Clear();
    }
}

TEST_F(ResourceTest, DataIsLoadedOnFirstUseAndAgainAfterARelease) {
    Put("Element", "rock.tga", Tga32(4, 2, std::vector<uint32_t>(8, 0xFF0000FF)));
    Library& library = Make(ElementLibrary, "Element", "rock.tga");
    ASSERT_TRUE(library.LoadElement());
    Resource* resource = library.FindData("rock")->resource.get();
    EXPECT_FALSE(resource->IsLoaded());

    ASSERT_NE(library.GetObjectBitmap("thing"), nullptr);
    EXPECT_TRUE(resource->IsLoaded());
    EXPECT_EQ(PixelAt(*library.GetObjectBitmap("thing"), 0, 0), 0xFF0000FFu);

    // A loaded resource is not read again ...
    Put("Element", "rock.tga", Tga32(4, 2, std::vector<uint32_t>(8, 0xFF00FF00)));
    EXPECT_EQ(PixelAt(*library.GetObjectBitmap("thing"), 0, 0), 0xFF0000FFu);
    // ... until it is released.
    EXPECT_TRUE(Libraries::ReleaseObjectData("Element", "thing"));
    EXPECT_FALSE(resource->IsLoaded());
    EXPECT_EQ(PixelAt(*library.GetObjectBitmap("thing"), 0, 0), 0xFF00FF00u);

    // A failure is remembered until a release lets the next use try again; the released pixels
    // are gone meanwhile, so there is no picture.
    Remove("Element", "rock.tga");
    Libraries::ReleaseObjectData("Element", "thing");
    EXPECT_EQ(library.GetObjectBitmap("thing"), nullptr);
    EXPECT_FALSE(resource->IsLoaded());
    Put("Element", "rock.tga", Tga32(4, 2, std::vector<uint32_t>(8, 0xFFFFFFFF)));
    EXPECT_EQ(library.GetObjectBitmap("thing"), nullptr);
    EXPECT_FALSE(resource->IsLoaded());
    EXPECT_EQ(Logged("Image 'Data\\Library\\Element\\rock.jpg' failed to load\n"), 1);
    Libraries::ReleaseObjectData("Element", "thing");
    EXPECT_EQ(PixelAt(*library.GetObjectBitmap("thing"), 3, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(resource->IsLoaded());
}

TEST_F(ResourceTest, AReleaseFreesThePixelsAndTheNextUseReadsThemAgain) {
    const struct {
        const char* library;
        const char* file;
        std::string bytes;
        bool (Library::*load)();
        Library* into;
        uint32_t pixel;  // every pixel as the resource gives it
    } cases[] = {
        {"Element", "rock.tga", Tga32(4, 2, std::vector<uint32_t>(8, 0x40112233)), &Library::LoadElement,
         &ElementLibrary, 0x40112233},
        {"Background", "sky.tga", Tga24(4, 2, 0x102030), &Library::LoadBackground, &BackgroundLibrary,
         0xFF102030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        Put(c.library, c.file, c.bytes);
        Library& library = Make(*c.into, c.library, c.file);
        ASSERT_TRUE((library.*c.load)());
        const std::string file = c.file;
        Resource* resource = library.FindData(file.substr(0, file.rfind('.')))->resource.get();
        // The data pointer shows the resource's bitmap as it stands, without loading it.
        const auto* held = static_cast<const Bitmap*>(resource->GetData(nullptr, nullptr));
        ASSERT_NE(held, nullptr);
        for (int round = 0; round < 2; ++round) {
            const Bitmap* bitmap = library.GetObjectBitmap("thing");
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap, held);
            ASSERT_EQ(bitmap->width, 4);
            ASSERT_EQ(bitmap->height, 2);
            for (int i = 0; i < 8; ++i) EXPECT_EQ(bitmap->Pixels32()[i], c.pixel) << i;

            EXPECT_TRUE(Libraries::ReleaseObjectData(c.library, "thing"));
            EXPECT_FALSE(resource->IsLoaded());
            EXPECT_TRUE(held->IsEmpty());
            EXPECT_EQ(held->width, 0);
            EXPECT_EQ(held->size, 0);
        }
        EXPECT_EQ(LogCount(), 0u);
        library.Clear();
    }
}

TEST_F(ResourceTest, AnElementTgaClaimingMoreThanItHoldsIsNoPicture) {
    // A TGA header alone that claims 16384 x 4096 pixels of 32 bits: no file as small can hold
    // them, so no picture is made of it and nothing of that size is allocated.
    Put("Element", "rock.tga", library_fixture::TgaHeader(16384, 4096, 32, 8));
    Library& library = Make(ElementLibrary, "Element", "rock.tga");
    ASSERT_TRUE(library.LoadElement());
    EXPECT_EQ(library.GetObjectBitmap("thing"), nullptr);
    EXPECT_EQ(Logged("Image 'Data\\Library\\Element\\rock.jpg' failed to load\n"), 1);
    const auto* held =
        static_cast<const Bitmap*>(library.FindData("rock")->resource->GetData(nullptr, nullptr));
    EXPECT_TRUE(held->IsEmpty());

    // A whole one of a size a file can hold loads as before, its alpha kept.
    Put("Element", "rock.tga", Tga32(64, 2, std::vector<uint32_t>(128, 0x80445566)));
    Libraries::ReleaseObjectData("Element", "thing");
    const Bitmap* bitmap = library.GetObjectBitmap("thing");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 64);
    EXPECT_EQ(PixelAt(*bitmap, 63, 1), 0x80445566u);
}

TEST_F(ResourceTest, UnknownSizesAreLearnedOnceAndTheDataLetGo) {
    Put("Background", "sky.tga", Tga24(5, 3, 0x102030));
    Library library;
    library.Init("", "Background");
    library.AddGroup("g");
    auto sky = std::make_unique<BackgroundResource>();
    sky->SetPath("Data\\Library\\Background\\sky.tga");
    Resource* resource = library.AddData(std::move(sky))->resource.get();
    EXPECT_EQ(resource->KnownSize().x, -1.0f);

    library.AddObject("sky", "g", "sky");
    EXPECT_TRUE(library.FindObject("sky")->size.Equals(Vector2(5, 3)));
    EXPECT_FALSE(resource->IsLoaded());
    // Known now: the file is not needed again to tell it.
    Remove("Background", "sky.tga");
    EXPECT_TRUE(resource->GetSize().Equals(Vector2(5, 3)));
    EXPECT_EQ(LogCount(), 0u);
}

TEST_F(ResourceTest, BackgroundsAreOpaque) {
    Put("Background", "sky.tga", Tga24(5, 3, 0x102030));
    Library& library = Make(BackgroundLibrary, "Background", "sky.tga");
    ASSERT_TRUE(library.LoadBackground());
    Bitmap* bitmap = Libraries::GetObjectBitmapByPath("Background.thing");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bpp, 32);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(bitmap->Pixels32()[i], 0xFF102030u);

    Put("Background", "library.ini",
        "[data]\ndata1 = missing.pcx,8,8\n[groups]\nname1 = g\n"
        "[objects]\nname1 = thing\ngroup1 = g\ndata1 = missing\n");
    library.Init("", "Background");
    ASSERT_TRUE(library.LoadBackground());
    for (int use = 0; use < 3; ++use) EXPECT_EQ(Libraries::GetObjectBitmap("Background", "thing"), nullptr);
    EXPECT_EQ(Logged("Image 'Data\\Library\\Background\\missing.pcx' failed to load\n"), 1);
    EXPECT_EQ(LogCount(), 1u);
}

TEST_F(ResourceTest, LightsShareOneImage) {
    Put("Light", "light.tga", Tga32(2, 2, {0x80FFFFFF, 0x40FFFFFF, 0x20FFFFFF, 0x10FFFFFF}));
    Put("Light", "library.ini",
        "[data]\ndata1 = small,8,4\ndata2 = big.tga,40,20\n[groups]\nname1 = g\n"
        "[objects]\nname1 = small\ngroup1 = g\ndata1 = small\n"
        "name2 = big\ngroup2 = g\ndata2 = big\n");
    LightLibrary.Init("", "Light");
    ASSERT_TRUE(LightLibrary.LoadLight());
    Bitmap* small = Libraries::GetObjectBitmap("Light", "small");
    Bitmap* big = Libraries::GetObjectBitmapByPath("Light.big");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small, big);
    EXPECT_EQ(small, &LightResource::SharedImage());
    EXPECT_EQ(PixelAt(*small, 1, 1), 0x10FFFFFFu);
    EXPECT_TRUE(LightLibrary.FindObject("small")->hotSpot.Equals(Vector2(4, 2)));
    EXPECT_TRUE(LightLibrary.FindObject("big")->hotSpot.Equals(Vector2(20, 10)));

    // A light that fails leaves the image the others show as it was, and says so once.
    Put("Light", "library.ini",
        "[data]\ndata1 = lamp,8,4\n[groups]\nname1 = g\n"
        "[objects]\nname1 = lamp\ngroup1 = g\ndata1 = lamp\n");
    Library second;  // a second library over the same folder
    second.Init("", "Light");
    ASSERT_TRUE(second.LoadLight());
    Remove("Light", "light.tga");
    testing_support::LogCapture::Clear();
    for (int use = 0; use < 3; ++use) second.GetObjectBitmap("lamp");
    EXPECT_EQ(Logged("Image 'Data\\Library\\Light\\light.tga' failed to load\n"), 1);
    EXPECT_EQ(PixelAt(LightResource::SharedImage(), 0, 0), 0x80FFFFFFu);
}

// Stands in for the sprite animations: only "Spin" exists, and its frame 0 is a 3 x 3 image.
int s_previewCalls = 0;
bool Preview(const std::string& animation, const std::string&, Bitmap* image) {
    ++s_previewCalls;
    if (animation != "Spin") return false;
    image->Create(3, 3, 32);
    image->Clear();
    return true;
}

TEST_F(ResourceTest, ItemFilesFillTheBlock) {
    ItemResource::SetPreviewFunction(&Preview);
    s_previewCalls = 0;
    Put("Item", "Brick1.item", "[item]\nsAnimation    = Spin\nsActionOnIdle =\nsSndOnPickup  = ding\n");
    Put("Item", "library.ini",
        "[data]\ndata1 = Brick1.item,32,32\ndata2 = Lost.item,32,32\n"
        "data3 = Odd.item,32,32\n[groups]\nname1 = g\n"
        "[objects]\nname1 = Brick1\ngroup1 = g\ndata1 = Brick1\n"
        "name2 = Lost\ngroup2 = g\ndata2 = Lost\nname3 = Odd\ngroup3 = g\ndata3 = Odd\n");
    ItemLibrary.Init("", "Item");
    ASSERT_TRUE(ItemLibrary.LoadItem());

    ZKT_ITEM block;
    block.sActionOnIdle = "stale";
    EXPECT_EQ(Libraries::AccessObjectDataByPath(false, "Item.Brick1", &block, nullptr), &block);
    EXPECT_EQ(block.sAnimation, "Spin");
    EXPECT_EQ(block.sActionOnIdle, "");
    EXPECT_EQ(block.sSndOnPickup, "ding");
    Resource* brick = ItemLibrary.FindData("Brick1")->resource.get();
    EXPECT_TRUE(brick->IsLoaded());
    EXPECT_EQ(ItemLibrary.GetObjectBitmap("Brick1")->width, 3);
    // A release leaves an item loaded.
    Libraries::ReleaseObjectData("Item", "Brick1");
    EXPECT_TRUE(brick->IsLoaded());
    EXPECT_EQ(s_previewCalls, 1);

    // A missing file: a cleared 32 x 32 placeholder, logged and tried once.
    for (int frame = 0; frame < 3; ++frame)
        Libraries::AccessObjectData(false, "Item", "Lost", &block, nullptr);
    EXPECT_EQ(Logged("File not found 'Data\\Library\\Item\\Lost.item'\n"), 1);
    Resource* lost = ItemLibrary.FindData("Lost")->resource.get();
    EXPECT_FALSE(lost->IsLoaded());
    const Bitmap* placeholder = lost->GetBitmap();
    ASSERT_EQ(placeholder->width, 32);
    ASSERT_EQ(placeholder->bpp, 32);
    for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(placeholder->Pixels32()[i], 0u);

    // An animation that does not exist: not loaded, and not read again every frame.
    Put("Item", "Odd.item", "[item]\nsAnimation = Nothing\n");
    s_previewCalls = 0;
    for (int frame = 0; frame < 3; ++frame)
        Libraries::AccessObjectDataByPath(false, "Item.Odd", &block, nullptr);
    EXPECT_EQ(block.sAnimation, "Nothing");
    EXPECT_FALSE(ItemLibrary.FindData("Odd")->resource->IsLoaded());
    EXPECT_EQ(s_previewCalls, 1);
    ItemResource::SetPreviewFunction(nullptr);
}

TEST(ZktItem, KnowsItsThreeVariables) {
    ZKT_ITEM item;
    EXPECT_TRUE(item.SetVariable("sAnimation", "Spin"));
    EXPECT_TRUE(item.SetVariable("sSndOnPickup", "a b"));
    std::string value;
    EXPECT_TRUE(item.Access("sAnimation", &value, false));
    EXPECT_EQ(value, "Spin");
    EXPECT_EQ(item.sSndOnPickup, "a b");
    EXPECT_FALSE(item.SetVariable("sanimation", "x"));
    std::vector<VariableDecl> list;
    item.Describe(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].type, VariableType::AnimationName);
    EXPECT_EQ(list[2].name, "sSndOnPickup");
}

}  // namespace
