#include "engine/scene/Level.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/library/Library.h"
#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"

namespace {

using testing_support::LogCapture;

int NumberOf(const std::string& name, const std::string& type) {
    EXPECT_EQ(name.rfind(type, 0), 0u) << name;
    return std::stoi(name.substr(type.size()));
}

TEST(LevelTest, ObjectsOfEveryTypeAndLevelShareOneCounter) {
    Level first, second;
    const Vector2 at(5, 6);
    Object* element = first.CreateObject("Element", "tree", &at);
    Object* item = second.CreateObject("Item", "gem", &at);
    Object* light = first.CreateObject("Light", "", &at);
    ASSERT_TRUE(element && item && light);
    const int n = NumberOf(element->sName, "Element");
    EXPECT_EQ(NumberOf(item->sName, "Item"), n + 1);
    EXPECT_EQ(NumberOf(light->sName, "Light"), n + 2);
    EXPECT_EQ(element->sType, "Element.tree");
    EXPECT_EQ(light->sType, "Light");
    EXPECT_TRUE(element->vPosition.Equals(at));
    // No prototype: size and pivot 0, 0.
    EXPECT_TRUE(element->vSize.Equals(Vector2(0, 0)));
    EXPECT_NE(dynamic_cast<Element*>(first.elements.at(0)), nullptr);
    EXPECT_NE(dynamic_cast<Item*>(second.items.at(0)), nullptr);
    EXPECT_NE(dynamic_cast<Light*>(first.lights.at(0)), nullptr);
}

TEST(LevelTest, BackgroundAndUnknownTypesMakeNoObject) {
    Level level;
    const Vector2 at(0, 0);
    const std::string before = Level::MakeObjectName("X");
    EXPECT_EQ(level.CreateObject("Background", "sky", &at), nullptr);
    EXPECT_EQ(level.backgroundName, "sky");
    for (const char* type : {"item", "Sound", "Actor", ""})
        EXPECT_EQ(level.CreateObject(type, "x", &at), nullptr);
    EXPECT_TRUE(level.items.empty() && level.elements.empty());
    // Nothing above used the counter.
    EXPECT_EQ(NumberOf(Level::MakeObjectName("X"), "X"), NumberOf(before, "X") + 1);
    auto* polygon = dynamic_cast<Polygon*>(level.CreateObject("Polygon", "", &at));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->sType, "Polygon");
    EXPECT_EQ(level.polygons.size(), 1u);
}

TEST(LevelTest, PrototypeSizePivotAndVariablesComeLast) {
    ElementLibrary.Init("", "Element");
    ElementLibrary.AddIntVariable("nOpaque", 60);
    ElementLibrary.AddVariableDecl({"vSize.x", VariableType::Vector, {"33"}});
    ASSERT_TRUE(ElementLibrary.AddGroup("plants"));
    ASSERT_EQ(ElementLibrary.AddObject("bush", "plants", ""), "bush");

    Level level;
    const Vector2 at(1, 2);
    auto* bush = dynamic_cast<Element*>(level.CreateObject("Element", "bush", &at));
    ASSERT_NE(bush, nullptr);
    EXPECT_EQ(bush->nOpaque, 60);
    EXPECT_EQ(bush->vSize.x, 33);  // the prototype's variable wins over its size
    EXPECT_EQ(bush->vSize.y, 1);
    ElementLibrary.Clear();
}

TEST(LevelTest, DeleteObjectSearchesTheListsInOrderIgnoringCase) {
    LogCapture log;
    Level level;
    const Vector2 at(0, 0);
    Object* item = level.CreateObject("Item", "gem", &at);
    item->sName = "Item12";
    Object* light = level.CreateObject("Light", "lamp", &at);
    light->sName = "Twin";
    Object* element = level.CreateObject("Element", "rock", &at);
    element->sName = "Twin";
    auto* polygon = static_cast<Polygon*>(level.CreateObject("Polygon", "", &at));
    polygon->sName = "Wall";
    polygon->AddVertex(Vector2(0, 0), false);
    polygon->AddVertex(Vector2(1, 0), false);

    level.DeleteObject("item12");
    EXPECT_TRUE(level.items.empty());
    level.DeleteObject("twin");
    EXPECT_TRUE(level.elements.empty());
    EXPECT_EQ(level.lights.size(), 1u);
    level.DeleteObject("Wall.wall_v1");
    ASSERT_EQ(level.polygons.size(), 1u);
    EXPECT_EQ(polygon->vertices.size(), 1u);
    EXPECT_EQ(polygon->vertices[0].sName, "Wall_V2");
    EXPECT_TRUE(LogCapture::Lines().empty());

    level.DeleteObject("Nobody");
    EXPECT_EQ(LogCapture::Lines(), (std::vector<std::string>{"ERROR: Unable delete Nobody\n"}));
}

TEST(LevelTest, VariablesAndClear) {
    LogCapture log;
    Level level;
    EXPECT_EQ(level.cAmbient, 0x202020);
    EXPECT_TRUE(level.SetVariable("cAmbient", "0x00ff00"));
    EXPECT_TRUE(level.SetVariable("bUseParallax", "1"));
    EXPECT_TRUE(level.SetVariable("sParallaxName", "Level_01_00"));
    EXPECT_EQ(level.cAmbient, 0x00ff00);
    EXPECT_EQ(level.bUseParallax, 1);
    EXPECT_EQ(level.sParallaxName, "Level_01_00");
    EXPECT_FALSE(level.SetVariable("backgroundName", "x"));
    EXPECT_EQ(LogCapture::Lines().size(), 2u);
    EXPECT_EQ(LogCapture::Lines().back(), "Variable 'backgroundName' not found for class Level\n");

    level.updateCallback = [](int32_t, FrameInfo*) {};
    level.drawAfterCallback = [](Surface*) {};
    const Vector2 at(0, 0);
    level.CreateObject("Item", "a", &at);
    level.CreateObject("Light", "b", &at);
    level.Clear();
    EXPECT_EQ(level.updateCallback, nullptr);
    EXPECT_NE(level.drawAfterCallback, nullptr);
    EXPECT_TRUE(level.items.empty() && level.lights.empty());
}

}  // namespace
