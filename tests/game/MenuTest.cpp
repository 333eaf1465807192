#include "game/menus/Menu.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"

namespace {

using menu_test::CountLog;

class MenuTest : public menu_test::MenuScene {
  protected:
    int PollFrame(const char* page) {
        m_clock->Advance(10);
        Input::Update();
        const int id = Menu::Poll(page, -1);
        Menu::Draw(m_backBuffer.get());
        return id;
    }
};

TEST_F(MenuTest, LayoutMeasuresEachStyleWithTheItemsFont) {
    MenuItem* item = Menu::AddTextItem("p", 400, 300, u"Play", 1, 0, true);
    item->select.size = 40;
    Menu::Layout();
    const MenuItem& laid = Menu::AllItems()[0];
    const int normal = MeasureTextWidth(&MenuFont, 30, laid.normal.colour, u"Play");
    const int select = MeasureTextWidth(&MenuFont, 40, laid.select.colour, u"Play");
    ASSERT_GT(normal, 20);
    EXPECT_GT(select, normal);
    // Each measured style takes 2 s rows of the canvas: the rects' heights are 2 s - 20.
    EXPECT_EQ(laid.normal.rect.left, 0);
    EXPECT_EQ(laid.normal.rect.right, normal + 2);
    EXPECT_EQ(laid.normal.rect.bottom - laid.normal.rect.top, 40);
    EXPECT_EQ(laid.select.rect.right, select + 2);
    EXPECT_EQ(laid.select.rect.top, 60 + 10);
    EXPECT_EQ(laid.select.rect.bottom - laid.select.rect.top, 60);
    EXPECT_EQ(laid.disabled.rect.top, 60 + 80 + 10);
}

// The layout measures every style on one canvas as tall as all the items' heights, so the second
// line of a text, which lies below its own 2 s rows, still counts: the hit box is as wide as that
// line, the last one, wherever the item stands in the list.
TEST_F(MenuTest, ATextOfTwoLinesGetsTheWidthOfItsLastLine) {
    const int width = MeasureTextWidth(&MenuFont, 30, Menu::DefaultNormal.colour, u"Second line");
    ASSERT_GT(width, 100);
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the only item" : "the last of several items");
        Menu::ResetForTest();
        if (!alone) {
            Menu::AddTextItem("p", 400, 100, u"Play", 1, 0, true);
            Menu::AddTextItem("other", 400, 100, u"Options", 2, 0, false);
        }
        Menu::AddTextItem("p", 400, 300, u"First\nSecond line", 7, 0, false);
        Menu::Layout();
        const MenuItem& laid = Menu::AllItems().back();
        EXPECT_EQ(laid.normal.rect.right - laid.normal.rect.left, width + 2);
        PollFrame("p");
        PollFrame("p");
        MoveMouseTo(400 + width / 2 - 4, 320);
        ClickNextFrame();
        EXPECT_EQ(PollFrame("p"), 0);
        EXPECT_EQ(PollFrame("p"), 7);
    }
}

TEST_F(MenuTest, SameTextSizeColourAndFontShareOneMeasurement) {
    Menu::AddTextItem("a", 400, 300, u"Back", 1, 0, false);
    Menu::AddTextItem("b", 400, 300, u"Back", 1, 0, false);
    Menu::AddTextItem("c", 400, 300, u"Back", 1, 0, false);
    Menu::SetPageFont("c", &TextFont);
    Menu::AddTextItem("d", 400, 300, u"Back", 1, 0, false);
    Menu::SetPageProperty("d", "normal", "fontSize", 20);
    Menu::Layout();
    const auto& items = Menu::AllItems();
    EXPECT_EQ(items[1].normal.rect.top, items[0].normal.rect.top);
    EXPECT_EQ(items[1].select.rect.top, items[0].select.rect.top);
    // Another font, or another size, is measured anew.
    EXPECT_NE(items[2].normal.rect.top, items[0].normal.rect.top);
    EXPECT_NE(items[3].normal.rect.top, items[0].normal.rect.top);
    EXPECT_EQ(items[3].select.rect.top, items[0].select.rect.top);
}

TEST_F(MenuTest, PagePropertiesReachOnlyItemsBuiltBeforeTheCall) {
    Menu::AddTextItem("p", 100, 100, u"One", 1, 0, false);
    Menu::SetPageProperty("p", "normal", "fontSize", 26);
    Menu::SetPageProperty("p", "select", "color", 0x11223344);
    Menu::SetPageProperty("p", "disabled", "fontSize", 5);
    Menu::SetPageProperty("p", "normal", "weight", 5);
    Menu::AddTextItem("p", 100, 200, u"Two", 2, 0, false);
    const auto& items = Menu::AllItems();
    EXPECT_EQ(items[0].normal.size, 26);
    EXPECT_EQ(items[0].select.colour, 0x11223344u);
    EXPECT_EQ(items[0].disabled.size, 30);
    EXPECT_EQ(items[1].normal.size, 30);
    EXPECT_EQ(items[1].select.colour, 0xFFFFFF00u);
}

// An item of normal rect 120 x 40 at (400, 300): the box is x 340 to 460, y 300 to 340, both
// bounds outside.
TEST_F(MenuTest, HitBoxIsCentredOnTheItemWithExclusiveBounds) {
    Menu::AddTextItem("p", 400, 300, u"Play", 7, 0, false);
    Menu::Layout();
    Menu::SetItemRect("p", 0, 0, 0, 120, 40);
    PollFrame("p");
    struct Case {
        int x, y;
        bool inside;
    } const cases[] = {{340, 320, false}, {341, 320, true}, {459, 320, true}, {460, 320, false},
                       {400, 300, false}, {400, 301, true}, {400, 339, true}, {400, 340, false}};
    for (const Case& c : cases) {
        MoveMouseTo(c.x, c.y);
        PollFrame("p");
        EXPECT_EQ(Menu::CurrentItems()[0].hover, c.inside) << c.x << "," << c.y;
    }
}

TEST_F(MenuTest, AutomaticColumnCentresTheItemsAroundTheMiddle) {
    for (int i = 0; i < 5; ++i) Menu::AddTextItem("col", 0, 0, u"Item", i + 1, 0, false);
    for (int i = 0; i < 4; ++i) Menu::AddTextItem("four", 0, 5, u"Item", i + 1, 0, false);
    PollFrame("col");
    const int five[] = {220, 260, 300, 340, 380};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Menu::CurrentItems()[i].drawX, 400);
        EXPECT_EQ(Menu::CurrentItems()[i].drawY, five[i]);
    }
    PollFrame("four");
    const int four[] = {225, 265, 305, 345};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Menu::CurrentItems()[i].drawY, four[i]);
}

TEST_F(MenuTest, ClickingPlaysTheMenuSoundsAndGivesTheId) {
    Menu::AddTextItem("p", 400, 300, u"First", 1, 0, false);
    Menu::AddTextItem("p", 400, 400, u"Second", 2, 0, false);
    Menu::Layout();
    PollFrame("p");  // makes the page current; no hover yet
    MoveMouseTo(400, 320);
    EXPECT_EQ(PollFrame("p"), 0);
    EXPECT_EQ(CountLog("File not found move_menu"), 1);
    PollFrame("p");
    EXPECT_EQ(CountLog("File not found move_menu"), 1) << "staying on an item plays nothing more";
    MoveMouseTo(400, 420);
    PollFrame("p");
    EXPECT_EQ(CountLog("File not found move_menu"), 2);

    ClickNextFrame();
    EXPECT_EQ(PollFrame("p"), 0) << "a press is not a click";
    EXPECT_EQ(PollFrame("p"), 2);
    EXPECT_EQ(CountLog("File not found select_menu"), 1);
    // A release over nothing clicks nothing.
    MoveMouseTo(100, 100);
    ClickNextFrame();
    EXPECT_EQ(PollFrame("p"), 0);
    EXPECT_EQ(PollFrame("p"), 0);
}

TEST_F(MenuTest, HotkeysFireInTheFrameTheKeyGoesDownOnEnabledItems) {
    Menu::AddTextItem("p", 400, 300, u"Back", 5, 1, false);
    Menu::AddTextItem("p", 400, 400, u"Next", 2, 205, false);
    Menu::AddTextItem("p", 400, 500, u"None", 9, 0, false);
    Menu::Layout();
    PollFrame("p");
    m_input.Add((*m_clock).Milliseconds() + 5, menu_test::Kind::KeyDown, 1);
    EXPECT_EQ(PollFrame("p"), 5);
    EXPECT_EQ(PollFrame("p"), 0) << "held, not pressed again";
    Menu::CurrentItems()[1].enabled = false;
    PressKeyNextFrame(205);
    EXPECT_EQ(PollFrame("p"), 0) << "a disabled item's hotkey does nothing";
    // Key code 0 is the table's "none": even a set byte 0 triggers no item.
    Input::KeyPressed[0] = 1;
    EXPECT_EQ(Menu::Poll("p", 0), 0);
    Input::KeyPressed[0] = 0;
    EXPECT_EQ(CountLog("select_menu"), 0);
}

TEST_F(MenuTest, SwitchingPagesMakesFreshCopiesAndClicksNothingInThatFrame) {
    Menu::AddTextItem("p", 400, 300, u"Play", 1, 0, false);
    Menu::AddTextItem("q", 400, 300, u"Play", 3, 0, false);
    Menu::Layout();
    PollFrame("p");
    MoveMouseTo(400, 320);
    PollFrame("p");
    ASSERT_TRUE(Menu::CurrentItems()[0].hover);
    // The release arrives in the frame that switches to "q": no copy is hovered yet.
    ClickNextFrame();
    EXPECT_EQ(PollFrame("p"), 0);
    EXPECT_EQ(PollFrame("q"), 0);
    EXPECT_FALSE(Menu::CurrentItems()[0].hover);
    EXPECT_EQ(CountLog("select_menu"), 0);

    Menu::CurrentItems()[0].enabled = false;
    PollFrame("q");
    EXPECT_FALSE(Menu::CurrentItems()[0].hover);
    Menu::Poll("", 0);
    PollFrame("q");
    EXPECT_TRUE(Menu::CurrentItems()[0].enabled) << "the disabling belonged to the old copies";
}

TEST_F(MenuTest, UnknownPagesAndMissingTextsDrawNothing) {
    Menu::AddTextItem("p", 400, 300, nullptr, 1, 0, false);
    Menu::AddTextItem("p", 400, 400, u"Shown", 2, 0, false);
    Menu::Layout();
    EXPECT_EQ(PollFrame("nothing"), 0);
    EXPECT_TRUE(Menu::CurrentItems().empty());
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 0);
    PollFrame("p");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 1) << "only the item with a text is drawn";
    EXPECT_EQ(Menu::FindItemByText(nullptr), nullptr);
    EXPECT_EQ(Menu::FindItemByText(u"Shown"), &Menu::CurrentItems()[1]);
    EXPECT_EQ(Menu::FindItemByText(u"shown"), nullptr);
}

TEST_F(MenuTest, ImageButtonWithoutSheetsStillReactsToTheMouse) {
    Menu::AddImageItem("b", 620, 405, "Butmenu", 1, 1);
    Menu::Layout();
    PollFrame("b");
    MoveMouseTo(621, 406);
    PollFrame("b");
    EXPECT_TRUE(Menu::CurrentItems()[0].hover);
    MoveMouseTo(757, 458);
    PollFrame("b");
    EXPECT_FALSE(Menu::CurrentItems()[0].hover) << "the box ends before draw x + 137";
    MoveMouseTo(700, 430);
    ClickNextFrame();
    PollFrame("b");
    EXPECT_EQ(PollFrame("b"), 1);
}

TEST_F(MenuTest, TextItemsAreDrawnAsCachedTextWithTheirStyle) {
    Menu::AddTextItem("p", 400, 300, u"Play", 1, 0, false);
    Menu::Layout();
    PollFrame("p");
    PollFrame("p");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 1);
    MoveMouseTo(400, 320);
    PollFrame("p");
    EXPECT_EQ(menu_test::RendererSurfaceCount(), 2) << "the select style is its own picture";
    EXPECT_EQ(g_textShadowOffset, 1);
    EXPECT_EQ(g_textShadowColour, 0xFF202020u);
}

}  // namespace
