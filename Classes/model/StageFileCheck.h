#pragma once
// Checks a stage file against the base map it is laid over: every key there and of the
// right type (and no others), with two or more groups every path at least five cells
// long, and the paths and holes a cover of the base map under the solvers' cover rule
// (each path from its start panel by orthogonal steps, nothing shared, nothing left).
// The tests hold generated and shipped files to it, and so does the stage-creation run.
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
