#pragma once
// Checks a stage file against the base map it is laid over: every key there and of the
// right type (and no others), each group's path starting at its start panel and going
// on cell by orthogonal neighbour, the paths disjoint, paths and holes covering the base
// map exactly, and with two or more groups every path at least five cells long.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Value.h"

class StageFileCheck {
public:
    using Cell = std::pair<int, int>;

    // The board cells of a base map: the tiles of layer "map" that have properties.
    // Empty (with problem set) when the map cannot be read.
    static std::set<Cell> baseMapCells(const std::string& tmxPath, std::string& problem);

    // Every problem found, as text; empty for a good file.
    static std::vector<std::string> check(const engine::ValueMap& root, const std::set<Cell>& board);
};
