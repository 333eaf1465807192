// Prototypes of the libraries given to the level builder.
#include <gtest/gtest.h>

#include "LibraryFixture.h"
#include "engine/library/Library.h"
#include "engine/scene/Element.h"
#include "engine/scene/Level.h"
#include "engine/scene/Light.h"

using library_fixture::LibraryTree;

namespace {

class LibraryLevelTest : public LibraryTree {};

TEST_F(LibraryLevelTest, NewObjectsTakeTheirPrototypesValues) {
    Put("Element", "library.ini",
        "[data]\ndata1 = rock.tga,32,16\n[groups]\nname1 = stones\nvariables1 = \"nSort\",\"nOpaque\",\n"
        "values1 = \"40\",\"70\",\n[objects]\nname1 = rock\ngroup1 = stones\ndata1 = rock\n"
        "variables1 = \"nOpaque\",\"bFlipX\",\nvalues1 = \"55\",\"true\",\n");
    Put("Background", "library.ini", "[data]\n");
    Put("Light", "library.ini",
        "[data]\ndata1 = glow,64,32\n[groups]\nname1 = lamps\nvariables1 = \"nRadius\",\nvalues1 = \"90\",\n"
        "[objects]\nname1 = glow\ngroup1 = lamps\ndata1 = glow\nname2 = dark\ngroup2 = lamps\ndata2 = glow\n"
        "variables2 = \"cColor\",\nvalues2 = \"0x0000ff\",\n");
    Put("Item", "library.ini", "[data]\n");
    Put("AniGifs", "library.ini", "[data]\n");
    ASSERT_TRUE(Libraries::Init(""));

    Level level;
    const Vector2 position(10, 20);
    auto* rock = dynamic_cast<Element*>(level.CreateObject("Element", "rock", &position));
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->vSize.Equals(Vector2(32, 16)));
    EXPECT_EQ(rock->nSort, 40);
    EXPECT_EQ(rock->nOpaque, 55);
    EXPECT_EQ(rock->bFlipX, 1);
    EXPECT_EQ(rock->bVisible, 1);

    auto* glow = dynamic_cast<Light*>(level.CreateObject("Light", "glow", &position));
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->pivot.Equals(Vector2(32, 16)));
    EXPECT_EQ(glow->nRadius, 90);
    EXPECT_EQ(glow->cColor, 0);  // a group's colour starts black
    EXPECT_EQ(glow->bActive, 0);
    auto* dark = dynamic_cast<Light*>(level.CreateObject("Light", "dark", &position));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->cColor, 0xff);  // 0x00BBGGRR: red
    // No file was needed to make them.
    EXPECT_EQ(Logged("failed"), 0);
}

}  // namespace
