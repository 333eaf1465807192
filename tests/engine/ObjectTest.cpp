#include "engine/scene/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"

namespace {

TEST(ObjectTest, ANewObjectIsActiveVisibleAndOneByOne) {
    Object o;
    EXPECT_EQ(o.bActive, 1);
    EXPECT_EQ(o.bVisible, 1);
    for (uint8_t flag : {o.bBreakable, o.bObstacle, o.bLadder, o.bWater, o.bFlipX, o.bFlipY, o.bCastShadow})
        EXPECT_EQ(flag, 0);
    EXPECT_TRUE(o.vSize.Equals(Vector2(1, 1)));
    EXPECT_TRUE(o.vPosition.Equals(Vector2(0, 0)));
    EXPECT_TRUE(o.pivot.Equals(Vector2(0, 0)));
    EXPECT_EQ(o.nLife, 0);
    EXPECT_EQ(o.parent, nullptr);
    EXPECT_TRUE(o.sName.empty() && o.sType.empty());
}

TEST(ObjectTest, HitTestOwnsTheLeftAndTopEdgesOnly) {
    Object o;
    o.vPosition = Vector2(10, 20);
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{10, 20, true},     {10.5f, 20.9f, true}, {11, 20, false}, {10, 21, false},
                 {9.99f, 20, false}, {NAN, 20, false},     {10, NAN, false}};
    for (const auto& c : cases) EXPECT_EQ(o.HitTest(Vector2(c.x, c.y), nullptr), c.hit) << c.x << "," << c.y;

    o.pivot = Vector2(5, 5);
    o.vSize = Vector2(10, 10);
    EXPECT_TRUE(o.HitTest(Vector2(5, 15), nullptr));
    EXPECT_FALSE(o.HitTest(Vector2(15, 25), nullptr));
}

TEST(ObjectTest, RecordFlagsMapBitByBit) {
    ObjectRecord record;
    record.bytes[ObjectRecord::kFlags] = 0xA5;
    record.bytes[ObjectRecord::kFlags2] = 0x01;
    record.SetU16(ObjectRecord::kLife, 0xFFFF);
    Object o;
    o.ReadRecord(record);
    EXPECT_EQ(o.bActive, 1);
    EXPECT_EQ(o.bBreakable, 0);
    EXPECT_EQ(o.bObstacle, 1);
    EXPECT_EQ(o.bLadder, 0);
    EXPECT_EQ(o.bWater, 0);
    EXPECT_EQ(o.bVisible, 1);
    EXPECT_EQ(o.bFlipX, 0);
    EXPECT_EQ(o.bFlipY, 1);
    EXPECT_EQ(o.bCastShadow, 1);
    EXPECT_EQ(o.nLife, 65535);

    Element e;
    record.SetU16(ObjectRecord::kSort, 0xFFFF);
    e.ReadRecord(record);
    EXPECT_EQ(e.nSort, -1);
}

TEST(ObjectTest, WriteRecordPinsEveryOffset) {
    Light light;
    light.sName = "Lamp";
    light.sType = "Light.lamp";
    light.vPosition = Vector2(1.5f, -2);
    light.nLife = 7;
    light.bWater = 1;
    light.cColor = 0x00112233;
    light.nRadius = 65536 + 100;
    ObjectRecord r;
    light.WriteRecord(r);
    EXPECT_EQ(r.U32(0), 128u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes + 4)), "Lamp");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes + 36)), "Light.lamp");
    EXPECT_EQ(r.F32(68), 1.5f);
    EXPECT_EQ(r.F32(72), -2.0f);
    EXPECT_EQ(r.U16(82), 7);
    EXPECT_EQ(r.U16(84), 100);
    EXPECT_EQ(r.U32(86), 0x00112233u);
    EXPECT_EQ(r.bytes[92], 0x01 | 0x10 | 0x20);
    EXPECT_EQ(r.bytes[93], 0x01);
    for (size_t i = 94; i < 128; ++i) EXPECT_EQ(r.bytes[i], 0) << i;

    Light back;
    back.ReadRecord(r);
    EXPECT_EQ(back.nRadius, 100);
    EXPECT_EQ(back.cColor, 0x00112233);
}

TEST(ObjectTest, RecordRoundTripsRestoreTheRecordedFields) {
    Element e;
    e.sName = "Tree1";
    e.sType = "Element.tree";
    e.vPosition = Vector2(100, 200);
    e.nLife = 300;
    e.bFlipX = 1;
    e.bCastShadow = 1;
    e.bActive = 0;
    e.nSort = -7;
    e.nOpaque = 80;
    e.bFirstPlane = 1;
    e.vSize = Vector2(9, 9);
    ObjectRecord r;
    e.WriteRecord(r);
    EXPECT_EQ(r.bytes[93], 0x01 | 0x04);
    Element back;
    back.ReadRecord(r);
    EXPECT_EQ(back.sName, "Tree1");
    EXPECT_EQ(back.sType, "Element.tree");
    EXPECT_TRUE(back.vPosition.Equals(e.vPosition));
    EXPECT_EQ(back.nLife, 300);
    EXPECT_EQ(back.bFlipX, 1);
    EXPECT_EQ(back.bActive, 0);
    EXPECT_EQ(back.bCastShadow, 1);
    EXPECT_EQ(back.nSort, -7);
    EXPECT_EQ(back.nOpaque, 80);
    EXPECT_EQ(back.bFirstPlane, 1);
    EXPECT_TRUE(back.vSize.Equals(Vector2(1, 1)));
    EXPECT_TRUE(back.pivot.Equals(Vector2(0, 0)));

    Item item;
    item.nScore = 70000;
    item.WriteRecord(r);
    Item itemBack;
    itemBack.ReadRecord(r);
    EXPECT_EQ(itemBack.nScore, 70000 & 0xFFFF);
}

TEST(ObjectTest, LongTextsAreCutToTheirFields) {
    Object o;
    o.sName = std::string(40, 'n');
    o.sType = std::string(40, 't');
    ObjectRecord r;
    o.WriteRecord(r);
    EXPECT_EQ(r.Text(ObjectRecord::kName), std::string(31, 'n'));
    EXPECT_EQ(r.Text(ObjectRecord::kType), std::string(31, 't'));
    EXPECT_EQ(r.bytes[ObjectRecord::kName + 31], 0);

    // A field without its NUL is read up to the field's end, never beyond.
    std::memset(r.bytes + ObjectRecord::kName, 'x', 32);
    o.ReadRecord(r);
    EXPECT_EQ(o.sName, std::string(32, 'x'));
    EXPECT_FALSE(r.TextTerminated(ObjectRecord::kName));
}

TEST(ObjectTest, NamesAndPositionsFollowTheParent) {
    Object top, middle, leaf;
    top.sName = "A";
    middle.sName = "B";
    leaf.sName = "C";
    middle.parent = &top;
    leaf.parent = &middle;
    EXPECT_EQ(top.GetName(true), "A");
    EXPECT_EQ(leaf.GetName(true), "A.B.C");
    EXPECT_EQ(leaf.GetName(false), "C");

    top.vPosition = Vector2(100, 50);
    middle.vPosition = Vector2(10, 5);
    leaf.SetWorldPosition(Vector2(111, 56));
    EXPECT_TRUE(leaf.vPosition.Equals(Vector2(1, 1)));
    EXPECT_TRUE(leaf.GetWorldPosition().Equals(Vector2(111, 56)));
}

TEST(ObjectTest, SplitNameCutsAtTheFirstDot) {
    std::string rest;
    EXPECT_EQ(SplitName("Element.tree", &rest), "Element");
    EXPECT_EQ(rest, "tree");
    EXPECT_EQ(SplitName("a.b.c", &rest), "a");
    EXPECT_EQ(rest, "b.c");
    EXPECT_EQ(SplitName("plain", &rest), "");
    EXPECT_EQ(rest, "plain");
}

}  // namespace
