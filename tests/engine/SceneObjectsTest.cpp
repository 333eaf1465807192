// Lights, elements and items: their starting values, variables and the element's alpha test.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"
#include "platform/Bitmap.h"

namespace {

using testing_support::LogCapture;

TEST(SceneObjectsTest, NewObjectsStartAsTheirClassesSay) {
    Light light;
    EXPECT_EQ(light.cColor, 0xffffff);
    EXPECT_EQ(light.nRadius, 100);
    EXPECT_EQ(light.bCastShadow, 1);
    EXPECT_EQ(light.bActive, 1);
    EXPECT_EQ(light.bVisible, 1);

    Element element;
    EXPECT_EQ(element.bFirstPlane, 0);
    EXPECT_EQ(element.nSort, 50);
    EXPECT_EQ(element.nOpaque, 100);

    Item item;
    EXPECT_EQ(item.nScore, 0);
    EXPECT_EQ(item.drawOrder, 0);
    EXPECT_TRUE(item.sOnPickupSound.empty());
    EXPECT_EQ(item.cacheSurface, nullptr);
    EXPECT_EQ(item.cached, 0);
    EXPECT_EQ(item.animState.animation, -1);
    EXPECT_EQ(item.animState.action, -1);
    EXPECT_EQ(item.animState.frame, -1);
    EXPECT_EQ(item.animState.eventName[0], 0);
    EXPECT_EQ(item.GetLibraryObject(), nullptr);
}

TEST(SceneObjectsTest, VariablesByClass) {
    Light light;
    EXPECT_TRUE(light.SetVariable("cColor", "0xff0000"));
    EXPECT_EQ(light.cColor, 16711680);
    EXPECT_TRUE(light.SetVariable("nRadius", "250"));
    EXPECT_EQ(light.nRadius, 250);

    Element element;
    EXPECT_TRUE(element.SetVariable("nSort", "-3"));
    EXPECT_TRUE(element.SetVariable("nOpaque", "40"));
    EXPECT_TRUE(element.SetVariable("bFirstPlane", "true"));
    EXPECT_EQ(element.nSort, -3);
    EXPECT_EQ(element.nOpaque, 40);
    EXPECT_EQ(element.bFirstPlane, 1);

    Item item;
    EXPECT_TRUE(item.SetVariable("nScore", "12"));
    EXPECT_TRUE(item.SetVariable("sOnPickupSound", "ding dong"));
    EXPECT_EQ(item.nScore, 12);
    EXPECT_EQ(item.sOnPickupSound, "ding dong");

    std::vector<VariableDecl> declarations;
    item.Describe(declarations);
    ASSERT_EQ(declarations.size(), 6u);
    EXPECT_EQ(declarations[3].name, "sOnPickupSound");
    EXPECT_EQ(declarations[4].type, VariableType::Vector);

    LogCapture log;
    EXPECT_FALSE(element.SetVariable("nScore", "1"));
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"Variable 'nScore' not found for class Object\n",
                                        "Variable 'nScore' not found for class Element\n"}));
}

TEST(SceneObjectsTest, ElementAlphaAboveTwentyFiveHits) {
    Bitmap bitmap(2, 2, 32);
    uint32_t* pixels = bitmap.Pixels32();
    pixels[0] = 25u << 24;
    pixels[1] = 26u << 24;
    pixels[2] = 0xFF000000u;
    pixels[3] = 0;
    EXPECT_FALSE(Element::AlphaHit(&bitmap, 0, 0));
    EXPECT_TRUE(Element::AlphaHit(&bitmap, 1, 0));
    EXPECT_TRUE(Element::AlphaHit(&bitmap, 0, 1));
    EXPECT_FALSE(Element::AlphaHit(&bitmap, 1, 1));
    // Points outside the image, and images of another depth, never hit.
    EXPECT_FALSE(Element::AlphaHit(&bitmap, 2, 0));
    EXPECT_FALSE(Element::AlphaHit(&bitmap, 0, -1));
    EXPECT_FALSE(Element::AlphaHit(nullptr, 0, 0));
    Bitmap paletted(2, 2, 8);
    EXPECT_FALSE(Element::AlphaHit(&paletted, 0, 0));
}

TEST(SceneObjectsTest, ElementHitTestNeedsItsRectangleAndImage) {
    Element element;  // no library object: inside the rectangle, still no image to test
    element.vSize = Vector2(10, 10);
    EXPECT_FALSE(element.HitTest(Vector2(5, 5), nullptr));
    EXPECT_FALSE(element.HitTest(Vector2(50, 5), nullptr));
}

}  // namespace
