#include "engine/library/Library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "LibraryFixture.h"
#include "engine/library/LightResource.h"

using library_fixture::LibraryTree;

namespace {

TEST(ParseValueList, SplitsAtRunsOfQuotesAndCommas) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"\"bVisible\",\"nSort\",", {"bVisible", "nSort"}},
        {"\"a\",\"\",\"c\",", {"a", "c"}},
        {"\"bVisible\", \"nSort\"", {"bVisible", " ", "nSort"}},
        {"", {}},
        {",,\"\"", {}},
        {"a b", {"a b"}},
        {"40,50", {"40", "50"}},
        {"<null>", {"<null>"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> items = {"left over"};
        ParseValueList(c.text, &items);
        EXPECT_EQ(items, c.items) << c.text;
    }
}

// A light with a size from library.ini, so that nothing is read to learn it.
std::unique_ptr<Resource> SizedLight(const std::string& path, float width, float height) {
    auto light = std::make_unique<LightResource>();
    light->SetPath(path);
    light->SetKnownSize(Vector2(width, height));
    return light;
}

TEST(Library, GroupsStartAtTheDefaultsAndColoursAtBlack) {
    Library library;
    library.Init("/base/", "Light");
    EXPECT_EQ(library.Directory(), "Data\\Library\\Light\\");
    EXPECT_EQ(library.FullDirectory(), "/base/Data\\Library\\Light\\");
    library.AddBoolVariable("bActive", false);
    library.AddIntVariable("nRadius", -3);
    VariableDecl color{"cColor", VariableType::Color, {"0xffffff"}};
    library.AddVariableDecl(color);
    library.AddVariableDecl(VariableDecl{"cColor", VariableType::Int, {"1"}});
    ASSERT_EQ(library.Declarations().size(), 3u);
    EXPECT_FALSE(library.Changed());

    EXPECT_TRUE(library.AddGroup("lamps"));
    EXPECT_TRUE(library.Changed());
    EXPECT_FALSE(library.AddGroup("lamps"));
    EXPECT_FALSE(library.AddGroup(""));
    ASSERT_EQ(library.Groups().size(), 1u);
    const LibraryValues expected = {{"bActive", "false"}, {"nRadius", "-3"}, {"cColor", "0x000000"}};
    EXPECT_EQ(library.FindGroup("lamps")->values, expected);
}

TEST(Library, ObjectsGetUniqueNamesAndTheirDataSize) {
    Library library;
    library.Init("", "Light");
    library.AddIntVariable("nRadius", 0);
    library.AddData(SizedLight("Data\\Library\\Light\\lamp.tga", 64, 32));
    ASSERT_TRUE(library.AddGroup("lamps"));

    EXPECT_EQ(library.AddObject("lamp", "nothing", "lamp"), "");
    EXPECT_EQ(library.AddObject("lamp", "lamps", "lamp"), "lamp");
    EXPECT_EQ(library.AddObject("lamp", "lamps", "lamp"), "lamp_01");
    EXPECT_EQ(library.AddObject("lamp", "lamps", "none"), "lamp_02");
    EXPECT_EQ(library.AddObject("lamp_01", "lamps", ""), "lamp_01_01");
    ASSERT_EQ(library.Objects().size(), 4u);

    const LibraryObject* lamp = library.FindObject("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->group, "lamps");
    EXPECT_EQ(lamp->library, "Light");
    EXPECT_EQ(lamp->dataName, "lamp");
    EXPECT_TRUE(lamp->size.Equals(Vector2(64, 32)));
    EXPECT_TRUE(lamp->hotSpot.Equals(Vector2(32, 16)));
    EXPECT_FALSE(library.FindData("lamp")->resource->IsLoaded());

    const LibraryObject* without = library.FindObject("lamp_02");
    EXPECT_EQ(without->dataName, "");
    EXPECT_TRUE(without->size.Equals(Vector2(1, 1)));
    EXPECT_TRUE(without->hotSpot.Equals(Vector2(0, 0)));
    EXPECT_EQ(library.GetObjectBitmap("lamp_02"), nullptr);
    EXPECT_EQ(library.AccessObjectData(false, "lamp_02", nullptr, nullptr), nullptr);
    EXPECT_TRUE(library.ReleaseObjectData("lamp_02"));
    EXPECT_FALSE(library.ReleaseObjectData("nobody"));
}

TEST(Library, EntriesOfOneNameKeepTheFirstAndNewObjectsTakeTheFirstFreeNumber) {
    Library library;
    library.Init("", "Light");
    library.AddIntVariable("nRadius", 0);
    library.AddData(SizedLight("Data\\Library\\Light\\lamp.tga", 64, 32));
    library.AddData(SizedLight("Data\\Library\\Light\\lamp.pcx", 8, 8));
    ASSERT_TRUE(library.AddGroup("lamps"));
    EXPECT_FALSE(library.AddGroup("lamps"));
    ASSERT_EQ(library.Data().size(), 2u);
    EXPECT_EQ(library.FindData("lamp"), &library.Data()[0]);

    // Each name asked for, and the name it was given. Numbers taken by name, early or late, are
    // passed over; every candidate is built from the name asked for.
    const std::pair<const char*, const char*> added[] = {
        {"rock", "rock"},       {"rock_01", "rock_01"}, {"rock", "rock_02"},       {"rock", "rock_03"},
        {"rock_05", "rock_05"}, {"rock", "rock_04"},    {"rock", "rock_06"},       {"rock_03", "rock_03_01"},
        {"lamp", "lamp"},       {"lamp", "lamp_01"},    {"rock_03", "rock_03_02"},
    };
    for (const auto& [name, given] : added)
        EXPECT_EQ(library.AddObject(name, "lamps", "lamp"), given) << name;
    ASSERT_EQ(library.Objects().size(), std::size(added));
    for (size_t i = 0; i < std::size(added); ++i) {
        EXPECT_EQ(library.Objects()[i].name, added[i].second);
        EXPECT_EQ(library.FindObject(added[i].second), &library.Objects()[i]) << added[i].second;
        EXPECT_TRUE(library.Objects()[i].size.Equals(Vector2(64, 32)));  // the first lamp's data
    }

    // Values given by a name go to the first object of that name.
    std::string radius = "5";
    library.ObjectVariable("rock", "nRadius", &radius, true);
    EXPECT_EQ(library.Objects()[0].values, (LibraryValues{{"nRadius", "5"}}));
    EXPECT_EQ(library.Objects()[2].values, (LibraryValues{{"nRadius", "0"}}));

    // Setting the library up again, or clearing it, forgets every name.
    library.Init("", "Light");
    EXPECT_EQ(library.FindObject("rock"), nullptr);
    EXPECT_EQ(library.FindGroup("lamps"), nullptr);
    EXPECT_EQ(library.FindData("lamp"), nullptr);
    ASSERT_TRUE(library.AddGroup("lamps"));
    EXPECT_EQ(library.AddObject("rock", "lamps", "lamp"), "rock");
    EXPECT_EQ(library.AddObject("rock", "lamps", "lamp"), "rock_01");
    library.Clear();
    EXPECT_EQ(library.FindObject("rock"), nullptr);
    ASSERT_TRUE(library.AddGroup("lamps"));
    EXPECT_EQ(library.AddObject("rock", "lamps", ""), "rock");
    EXPECT_EQ(library.AddObject("rock", "lamps", ""), "rock_01");
}

TEST(Library, VariablesAreReadAndWrittenOnlyWhereTheyExist) {
    Library library;
    library.Init("", "Element");
    library.AddIntVariable("nSort", 50);
    library.AddGroup("g");
    library.AddObject("o", "g", "");

    std::string value = "7";
    library.GroupVariable("g", "nSort", &value, true);
    library.GroupVariable("g", "nUnknown", &value, true);
    library.GroupVariable("missing", "nSort", &value, true);
    EXPECT_EQ(library.FindGroup("g")->values, (LibraryValues{{"nSort", "7"}}));
    // The object copied the group before the change.
    library.ObjectVariable("o", "nSort", &value, false);
    EXPECT_EQ(value, "50");

    value = "9";
    library.ObjectVariable("o", "nSort", &value, true);
    library.ObjectVariable("o", "bNew", &value, true);
    LibraryValues values = {{"stale", "x"}};
    library.GetObjectVariables("o", values);
    EXPECT_EQ(values, (LibraryValues{{"nSort", "9"}}));
    library.GetObjectVariables("missing", values);
    EXPECT_TRUE(values.empty());
}

const char* kElementIni =
    "[data]\n"
    "size = 4\n"
    "data1 = rock.tga,32,16\n"
    "data2 = tree.jpg,,,64,,48\n"
    "data4 = never.tga,1,1\n"
    "\n"
    "[groups]\n"
    "size = 3\n"
    "name1 = stones\n"
    "variables1 = \"nSort\",\"nOpaque\",\n"
    "values1 = \"40\",\n"
    "name2 = plants\n"
    "variables2 = \"bVisible\",\"nLife\",\"nSort\",\"bMissing\",\n"
    "values2 = \"false\",\"\",\"7\",\"1\",\n"
    "name3 = stones\n"
    "variables3 = \"nLife\",\n"
    "values3 = \"3\",\n"
    "\n"
    "[objects]\n"
    "size = 5\n"
    "name1 = rock\n"
    "group1 = stones\n"
    "data1 = rock\n"
    "variables1 = \"nSort\",\n"
    "values1 = \"41\",\n"
    "name2 = rock\n"
    "group2 = stones\n"
    "data2 = rock\n"
    "variables2 = \"nOpaque\",\"bUnknown\",\n"
    "values2 = \"60\",\"1\",\n"
    "name3 = ghost\n"
    "group3 = nowhere\n"
    "data3 = rock\n"
    "name4 = tree\n"
    "group4 = plants\n"
    "data4 = tree\n"
    "variables4 = \"bFlipX\", \"nSort\"\n"
    "values4 = \"true\",\"8\",\"9\"\n"
    "name5 = stray\n"
    "group5 = stones\n"
    "data5 = tree.jpg\n";

const char* kLightIni =
    "[data]\n"
    "data1 = glow,64,32\n"
    "[groups]\n"
    "name1 = lamps\n"
    "[objects]\n"
    "name1 = glow\n"
    "group1 = lamps\n"
    "data1 = glow\n"
    "variables1 = \"cColor\",\n"
    "values1 = \"0x00ff00\",\n";

const char* kEmptyIni = "[data]\n[groups]\n[objects]\n";

class LibrariesTest : public LibraryTree {
  protected:
    void WriteAll() {
        Put("Element", "library.ini", kElementIni);
        Put("Background", "library.ini",
            "[data]\ndata1 = sky.jpg,800,600\n[groups]\nname1 = all\n"
            "[objects]\nname1 = sky\ngroup1 = all\ndata1 = sky\n");
        Put("Light", "library.ini", kLightIni);
        Put("AniGifs", "library.ini", kEmptyIni);
        Put("Item", "library.ini",
            "[groups]\nname1 = bricks\nvariables1 = \"nScore\",\nvalues1 = \"10\",\n"
            "[objects]\nname1 = Brick1\ngroup1 = bricks\ndata1 = Brick1\n");
    }
};

TEST_F(LibrariesTest, ReadsTheFiveLibrariesWithoutOpeningTheirData) {
    WriteAll();
    ASSERT_TRUE(Libraries::Init("/base/"));
    EXPECT_EQ(LogCount(), 0u);

    ASSERT_EQ(ElementLibrary.Data().size(), 2u);  // data4 lies behind the gap
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Name(), "rock");
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Extension(), "tga");
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Directory(), "Data\\Library\\Element\\");
    EXPECT_TRUE(ElementLibrary.Data()[1].resource->KnownSize().Equals(Vector2(64, 48)));
    for (const LibraryData& data : ElementLibrary.Data()) EXPECT_FALSE(data.resource->IsLoaded());

    ASSERT_EQ(ElementLibrary.Groups().size(), 2u);
    const LibraryValues stones = {{"bVisible", "true"},    {"nSort", "40"}, {"nOpaque", "100"},
                                  {"bBreakable", "false"}, {"nLife", "3"},  {"bFlipX", "false"},
                                  {"bFlipY", "false"}};
    EXPECT_EQ(ElementLibrary.FindGroup("stones")->values, stones);
    // The empty value vanishes from its list, so nLife gets 7 and nSort the 1 meant for bMissing.
    const LibraryValues plants = {{"bVisible", "false"},   {"nSort", "1"}, {"nOpaque", "100"},
                                  {"bBreakable", "false"}, {"nLife", "7"}, {"bFlipX", "false"},
                                  {"bFlipY", "false"}};
    EXPECT_EQ(ElementLibrary.FindGroup("plants")->values, plants);

    // rock, rock_01 (whose values went to the first rock), tree and stray; ghost has no group.
    ASSERT_EQ(ElementLibrary.Objects().size(), 4u);
    EXPECT_EQ(ElementLibrary.FindObject("ghost"), nullptr);
    LibraryValues rock;
    Libraries::GetObjectVariables("Element", "rock", rock);
    EXPECT_EQ(rock[1], (LibraryValue{"nSort", "41"}));
    EXPECT_EQ(rock[2], (LibraryValue{"nOpaque", "60"}));
    LibraryValues rock01;
    Libraries::GetObjectVariables("Element", "rock_01", rock01);
    EXPECT_EQ(rock01, stones);
    const LibraryObject* tree = Libraries::FindObject("Element", "tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->size.Equals(Vector2(64, 48)));
    // The blank after the comma is an item of its own: bFlipX true, a blank named variable, nSort.
    EXPECT_EQ(tree->values[5], (LibraryValue{"bFlipX", "true"}));
    EXPECT_EQ(tree->values[1], (LibraryValue{"nSort", "9"}));
    const LibraryObject* stray = Libraries::FindObject("Element", "stray");
    EXPECT_EQ(stray->dataName, "");
    EXPECT_TRUE(stray->size.Equals(Vector2(1, 1)));

    const LibraryObject* glow = Libraries::FindObjectByPath("Light.glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->hotSpot.Equals(Vector2(32, 16)));
    EXPECT_EQ(LightLibrary.FindGroup("lamps")->values[2], (LibraryValue{"cColor", "0x000000"}));
    EXPECT_EQ(glow->values[2], (LibraryValue{"cColor", "0x00ff00"}));
    EXPECT_EQ(Libraries::FindObject("Item", "Brick1")->values, (LibraryValues{{"nScore", "10"}}));
    EXPECT_EQ(Libraries::FindObjectByPath("Background.sky")->library, "Background");
    EXPECT_EQ(ElementLibrary.FullDirectory(), "/base/Data\\Library\\Element\\");
}

TEST_F(LibrariesTest, DispatchesOnlyOnExactNames) {
    WriteAll();
    ASSERT_TRUE(Libraries::Init(""));
    EXPECT_NE(Libraries::FindObject("Element", "rock"), nullptr);
    for (const char* library : {"element", "ELEMENT", "", "Elements", "Item.Brick1"})
        EXPECT_EQ(Libraries::FindObject(library, "rock"), nullptr) << library;
    for (const char* typeText : {"Element.big.tree", "NoDot", "Item", "", ".rock", "Element."})
        EXPECT_EQ(Libraries::FindObjectByPath(typeText), nullptr) << typeText;
    EXPECT_EQ(Libraries::GetObjectBitmapByPath("Item"), nullptr);
    EXPECT_EQ(Libraries::AccessObjectDataByPath(false, "Item", nullptr, nullptr), nullptr);
    EXPECT_FALSE(Libraries::ReleaseObjectData("Lights", "glow"));
    EXPECT_TRUE(Libraries::ReleaseObjectData("Light", "glow"));
    LibraryValues untouched = {{"a", "b"}};
    Libraries::GetObjectVariables("light", "glow", untouched);
    EXPECT_EQ(untouched, (LibraryValues{{"a", "b"}}));
}

TEST_F(LibrariesTest, AMissingLibraryEndsTheReading) {
    WriteAll();
    Remove("Light", "library.ini");
    EXPECT_FALSE(Libraries::Init(""));
    EXPECT_EQ(Logged("Library: failed to open 'Data\\Library\\Light\\library.ini'\n"), 1);
    EXPECT_FALSE(ElementLibrary.Objects().empty());
    EXPECT_FALSE(BackgroundLibrary.Objects().empty());
    EXPECT_TRUE(ItemLibrary.Objects().empty());
    EXPECT_TRUE(ItemLibrary.Groups().empty());
    EXPECT_EQ(ItemLibrary.Name(), "Item");
}

// A library.ini whose entries lie outside a library's sections reads as an empty library, and
// says so; an empty library says nothing.
TEST_F(LibrariesTest, ALibraryFileOfGarbageIsLogged) {
    std::string binary;
    for (int i = 0; i < 600; ++i) binary += static_cast<char>(1 + (i * 37) % 255);
    const std::string cases[] = {binary, "this is not a library\n", "[dat]\ndata1 = rock.tga,8,8\n"};
    const std::string line =
        "Library: 'Data\\Library\\Element\\library.ini' holds none of the sections data, groups and "
        "objects\n";
    for (const std::string& text : cases) {
        Put("Element", "library.ini", text);
        ASSERT_TRUE(ElementLibrary.Init("", "Element"));
        const size_t lines = LogCount();
        const int said = Logged(line);
        ASSERT_TRUE(ElementLibrary.LoadElement());
        EXPECT_TRUE(ElementLibrary.Data().empty());
        EXPECT_EQ(Logged(line), said + 1) << text;
        EXPECT_EQ(LogCount(), lines + 1) << text;
    }
    for (const char* empty : {"", kEmptyIni}) {
        Put("Element", "library.ini", empty);
        ASSERT_TRUE(ElementLibrary.Init("", "Element"));
        const size_t lines = LogCount();
        ASSERT_TRUE(ElementLibrary.LoadElement());
        EXPECT_EQ(LogCount(), lines) << empty;
    }
}

TEST_F(LibrariesTest, DataFilesOutsideTheLibraryFolderAreRefused) {
    Put("Element", "library.ini",
        "[data]\n"
        "data1 = ..\\Light\\light.tga,8,8\n"
        "data2 = sub\\..\\rock.tga,8,8\n"
        "data3 = /etc/passwd,8,8\n"
        "data4 = \\rock.tga,8,8\n"
        "data5 = C:rock.tga,8,8\n"
        "data6 = sub\\rock.tga,8,8\n"
        "data7 = ..rock.tga,8,8\n");
    ASSERT_TRUE(ElementLibrary.Init("", "Element"));
    ASSERT_TRUE(ElementLibrary.LoadElement());
    ASSERT_EQ(ElementLibrary.Data().size(), 2u);
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Directory(), "Data\\Library\\Element\\sub\\");
    EXPECT_EQ(ElementLibrary.Data()[1].resource->Name(), "..rock");
    EXPECT_EQ(Logged("Library: refused data file"), 5);
}

TEST_F(LibrariesTest, AnEmptyDataFileAndAColonInsideANameAreKept) {
    Put("Element", "library.ini",
        "[data]\n"
        "data1 =\n"
        "data2 = rock:2.tga,8,8\n");
    ASSERT_TRUE(ElementLibrary.Init("", "Element"));
    ASSERT_TRUE(ElementLibrary.LoadElement());
    ASSERT_EQ(ElementLibrary.Data().size(), 2u);
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Name(), "");
    EXPECT_EQ(ElementLibrary.Data()[0].resource->Directory(), "Data\\Library\\Element\\");
    EXPECT_EQ(ElementLibrary.Data()[1].resource->Name(), "rock:2");
    EXPECT_EQ(Logged("Library: refused data file"), 0);
}

// A library.ini larger than any library needs is passed over before any of it is read, with a
// line that says so; one of exactly the largest size is read. The files are sparse: the library's
// text, then zero bytes, where the text ends.
TEST_F(LibrariesTest, ALibraryFileLargerThanAnyLibraryNeedsIsRefusedUnread) {
    const std::string refused =
        "Library: 'Data\\Library\\Light\\library.ini' is larger than any library needs (67108865 bytes): "
        "refused\n";
    for (const uint64_t size : {Library::kMaxFileBytes, Library::kMaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        testing_support::LogCapture::Clear();
        Put("Light", "library.ini", kLightIni);
        std::filesystem::resize_file(m_dir / "Data/Library/Light/library.ini", size);
        ASSERT_TRUE(LightLibrary.Init("", "Light"));
        const bool tooLarge = size > Library::kMaxFileBytes;
        EXPECT_EQ(LightLibrary.LoadLight(), !tooLarge);
        EXPECT_EQ(LightLibrary.FindObject("glow") != nullptr, !tooLarge);
        EXPECT_EQ(Logged(refused), tooLarge ? 1 : 0);
        EXPECT_EQ(LogCount(), tooLarge ? 1u : 0u);
    }
}

TEST_F(LibrariesTest, LongValuesAreKeptWhole) {
    const std::string longName(3000, 'n');
    Put("AniGifs", "library.ini",
        "[data]\ndata1 = " + longName + ".gif,4,4\n[groups]\nname1 = g\n[objects]\nname1 = " + longName +
            "\ngroup1 = g\ndata1 = " + longName + "\n");
    ASSERT_TRUE(AniGifLibrary.Init("", "AniGifs"));
    ASSERT_TRUE(AniGifLibrary.LoadAniGif());
    const LibraryObject* object = AniGifLibrary.FindObject(longName);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->dataName, longName);
    EXPECT_TRUE(object->size.Equals(Vector2(4, 4)));
}

}  // namespace
