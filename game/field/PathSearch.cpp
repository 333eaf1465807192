// The path search of moving pieces: a depth-first search over empty cells that searches a cell
// again whenever it reaches it by a strictly shorter path, so the final distances are the shortest
// path lengths (plus one) and the predecessors form a shortest-path tree. The neighbour order is
// rotated at random in every cell, which chooses among equally short paths. It runs anew at every
// step, so a path adapts to pieces that moved meanwhile. Each cell's distance only ever falls, so
// the search ends; its depth is at most the number of cells.

#include <cstdint>
#include <limits>

#include "game/field/GameRandom.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"

namespace {
constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();
}

bool Piece::StepToward(int32_t tx, int32_t ty) {
    if (cell.x == tx && cell.y == ty) return false;
    g_playfield.RebuildGrid();
    for (int32_t x = 0; x < kMaxFieldSide; ++x)
        for (int32_t y = 0; y < kMaxFieldSide; ++y) {
            g_pathDistance[x][y] = kUnreached;
            g_pathPredecessor[x][y] = CellPos{-1, -1};
        }
    if (g_playfield.gameType == kGameGroups) {
        nextCell.x = target.x > cell.x ? cell.x + 1 : cell.x - 1;
        return true;
    }
    if (!PlayfieldCells::Inside(tx, ty) || !PlayfieldCells::Inside(cell.x, cell.y)) return false;

    // The piece's own cell is free for the search, and holds its value again afterwards.
    int32_t& own = g_playfield.grid[cell.x][cell.y];
    const int32_t ownValue = own;
    own = 0;
    SearchPaths(cell.x, cell.y, 0);
    own = ownValue;
    if (g_pathDistance[tx][ty] == kUnreached) return false;

    // Back from the target to the cell next to the piece. The tree has no cycles; the walk is
    // still bounded by the number of cells.
    CellPos at{tx, ty};
    for (int32_t steps = 0; steps < kMaxFieldSide * kMaxFieldSide; ++steps) {
        const CellPos before = g_pathPredecessor[at.x][at.y];
        if (before == cell) {
            nextCell = at;
            return true;
        }
        if (!PlayfieldCells::Inside(before.x, before.y)) return false;
        at = before;
    }
    return false;
}

bool Piece::SearchPaths(int32_t x, int32_t y, int32_t depth) {
    if (!PlayfieldCells::Inside(x, y) || g_playfield.grid[x][y] != 0) return false;
    const uint32_t distance = static_cast<uint32_t>(depth) + 1;
    if (g_pathDistance[x][y] <= distance) return false;
    g_pathDistance[x][y] = distance;
    const int32_t r = GameRandom::Next() % 4;
    for (int32_t k = 0; k < 4; ++k) {
        CellPos n{x, y};
        switch ((r + k) % 4) {
            case 0:
                n.x = x + 1;
                break;
            case 1:
                n.x = x - 1;
                break;
            case 2:
                n.y = y + 1;
                break;
            default:
                n.y = y - 1;
                break;
        }
        if (SearchPaths(n.x, n.y, depth + 1)) g_pathPredecessor[n.x][n.y] = CellPos{x, y};
    }
    return true;
}
