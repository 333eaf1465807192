#pragma once
// Where the game-choice page shows its four games. Each demonstration is drawn at its offset, and
// the item of its game takes the demonstration's area as its hit rectangle. The page's background
// (a picture of the data kit) draws a panel around each area and every cell its demonstration's
// script uses, so that no piece crosses a panel's border. A test holds the cells to the scripts.

#include <algorithm>
#include <cstdint>
#include <iterator>

// Without the game's headers: the data kit paints the page's background from this alone.
namespace GameChoiceLayout {

// The demonstrations' grid: a cell's side and a piece's, in pixels (the page holds them to the
// demonstrations' own), and how many there are.
inline constexpr int32_t kCellPixels = 16;
inline constexpr int32_t kPieceSide = 15;
inline constexpr int32_t kDemonstrationCount = 4;

// Right and bottom exclusive for pixels; for cells, the first and last column and row.
struct Box {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

struct Demonstration {
    int32_t item;  // the index of its game's item on the page "game"
    Box area;      // set as that item's hit rectangle
    int32_t x;     // where the demonstration is drawn
    int32_t y;
    Box cells;  // the cells its script shows pieces on or moves them to
};

// In the order of g_demoAnimations (games 1, 3, 2 and 4).
inline constexpr Demonstration kDemonstrations[] = {
    {0, {45, 390, 203, 546}, 46, 393, {0, 2, 6, 7}},
    {2, {437, 187, 596, 343}, 437, 188, {2, 0, 9, 9}},
    {1, {207, 187, 366, 343}, 207, 188, {4, 2, 8, 6}},
    {3, {592, 390, 751, 546}, 575, 425, {4, 4, 7, 7}},
};
static_assert(std::size(kDemonstrations) == kDemonstrationCount);

// The pixels the demonstration's pieces cover.
constexpr Box PiecesArea(const Demonstration& demo) {
    constexpr int32_t cell = kCellPixels;
    constexpr int32_t side = kPieceSide;
    return {demo.x + demo.cells.left * cell, demo.y + demo.cells.top * cell,
            demo.x + demo.cells.right * cell + side, demo.y + demo.cells.bottom * cell + side};
}

// A panel reaches this far past the area and the pieces: its border line, drawn inside its edge,
// takes kPanelBorder of it, and the rest is room for a moving piece, which in the frame it
// arrives is drawn a pixel past its target's cell at the game's 10 ms frames.
inline constexpr int32_t kPanelMargin = 6;
inline constexpr int32_t kPanelBorder = 3;

// The area and the pieces' area together, `margin` pixels wider on every side.
constexpr Box PanelAround(const Demonstration& demo, int32_t margin) {
    const Box pieces = PiecesArea(demo);
    return {std::min(demo.area.left, pieces.left) - margin, std::min(demo.area.top, pieces.top) - margin,
            std::max(demo.area.right, pieces.right) + margin,
            std::max(demo.area.bottom, pieces.bottom) + margin};
}

}  // namespace GameChoiceLayout
