#include "game/menus/RecentlyUsed.h"

#include <gtest/gtest.h>

namespace {

// A full map drops the value least recently found or added, and never holds more than it may.
TEST(RecentlyUsedTest, AFullMapDropsTheLeastRecentlyUsed) {
    RecentlyUsed<int> map(2);
    map.Add("a") = 1;
    map.Add("b") = 2;
    ASSERT_NE(map.Find("a"), nullptr);  // "b" is now the least recent
    map.Add("c") = 3;
    EXPECT_EQ(map.Size(), 2u);
    EXPECT_EQ(map.Find("b"), nullptr);
    ASSERT_NE(map.Find("a"), nullptr);
    EXPECT_EQ(*map.Find("a"), 1);
    ASSERT_NE(map.Find("c"), nullptr);
    EXPECT_EQ(*map.Find("c"), 3);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find("a"), nullptr);
}

}  // namespace
