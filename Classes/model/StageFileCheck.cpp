/*
 * Checks a stage's key-value data against the cells of its base map. baseMapCells() reads those
 * cells from the map file; check() turns the colour groups and holes into paths, has
 * PathCoverSolver::coverFaults judge them, and words each fault with the key of the cell
 * concerned. Problems are collected rather than ending the check at the first one, except for a
 * bad allColorCount.
 */
#include "StageFileCheck.h"

#include <algorithm>

#include "PathCoverSolver.h"
#include "StageBoard.h"
#include "StageGenerator.h"
#include "engine/io/TMXMapInfo.h"

// problem is written only on failure, so the caller should pass it in empty. The returned set is
// empty in each failing case.
std::set<StageFileCheck::Cell> StageFileCheck::baseMapCells(const std::string& tmxPath, std::string& problem) {
    std::set<Cell> cells;
    auto map = engine::TMXMapInfo::createFromFile(tmxPath);
    if (!map) {
        problem = "cannot read " + tmxPath;
        return cells;
    }
    const engine::TMXLayerInfo* layer = map->getLayer("map");
    if (!layer) {
        problem = tmxPath + " has no layer \"map\"";
        return cells;
    }
    for (int y = 0; y < layer->height; ++y)
        for (int x = 0; x < layer->width; ++x) {
            const uint32_t gid = layer->gidAt(x, y);
            // Gid 0 means no tile. Other tiles count as board cells only if the tileset gives them
            // properties, so plain decoration on the layer is left out.
            if (gid != 0 && !map->getPropertiesForGID(gid).empty()) cells.insert({x, y});
        }
    if (cells.empty()) problem = tmxPath + " has no board cells";
    return cells;
}

std::vector<std::string> StageFileCheck::check(const engine::ValueMap& root, const std::set<Cell>& board) {
    std::vector<std::string> problems;
    std::set<std::string> known;
    auto integer = [&](const std::string& key, int& out) {
        // Recorded before the lookup, so a key with a bad value isn't also reported as unexpected
        // at the end.
        known.insert(key);
        auto it = root.find(key);
        if (it == root.end()) {
            problems.push_back("no \"" + key + "\"");
            return false;
        }
        if (it->second.getType() != engine::Value::Type::Integer) {
            problems.push_back("\"" + key + "\" is not an integer");
            return false;
        }
        out = it->second.asInt();
        return true;
    };
    auto cell = [&](const std::string& key, Cell& out) {
        known.insert(key);
        auto it = root.find(key);
        if (it == root.end()) {
            problems.push_back("no \"" + key + "\"");
            return false;
        }
        const engine::ValueMap& c = it->second.asValueMap();
        auto x = c.find("x"), y = c.find("y");
        if (it->second.getType() != engine::Value::Type::Map || c.size() != 2 || x == c.end() || y == c.end() ||
            x->second.getType() != engine::Value::Type::Integer || y->second.getType() != engine::Value::Type::Integer) {
            problems.push_back("\"" + key + "\" is not a cell {x, y}");
            return false;
        }
        out = {x->second.asInt(), y->second.asInt()};
        return true;
    };

    int groups = 0;
    // Without a usable group count the group keys can't be listed, and the final pass would call
    // them all unexpected, so the check ends here.
    if (!integer("allColorCount", groups)) return problems;
    if (groups < 1 || groups > 5) {
        problems.push_back("allColorCount is " + std::to_string(groups));
        return problems;
    }

    // The base map as the solvers see it. A stage is a cover of it by the groups' paths
    // and the holes, a hole being a one-cell path no group may enter.
    int width = 0, height = 0;
    for (const Cell& c : board) {
        // The largest coordinate plus one: cells reaching column 6 and row 8 give a 7 x 9 board.
        width = std::max(width, c.first + 1);
        height = std::max(height, c.second + 1);
    }
    StageBoard cells(width, height);
    for (const Cell& c : board)
        if (c.first >= 0 && c.second >= 0) cells.setCell(c.first, c.second, true);
    // Outside positions must become -1, which coverFaults reports as OffBoard. The plain index
    // formula would alias them: at width 5, (5, 0) would give 5, the index of (0, 1).
    auto indexOf = [&](const Cell& c) { return cells.inside(c.first, c.second) ? cells.index(c.first, c.second) : -1; };
    std::vector<std::vector<int>> paths;
    std::vector<std::vector<std::string>> keys;  // the key of every cell in paths
    std::vector<bool> isHole;

    for (int g = 1; g <= groups; ++g) {
        const std::string group = std::to_string(g);
        int length = 0;
        if (!integer("colorCount_" + group, length)) continue;
        // This bound also limits how many keys the loop below looks up.
        if (length < 1 || length > static_cast<int>(board.size())) {
            problems.push_back("group " + group + " has " + std::to_string(length) + " cells");
            continue;
        }
        // Reported without skipping the group, so its cells are still checked. A single group may
        // have any length.
        if (groups > 1 && length < StageGenerator::minPathLength)
            problems.push_back("group " + group + " is " + std::to_string(length) + " cells long");
        std::vector<int> path;
        std::vector<std::string> pathKeys;
        for (int k = 1; k <= length; ++k) {
            const std::string key = "color_" + group + "_" + std::to_string(k);
            Cell c;
            // Stops at the first unreadable cell, because joining its two sides would produce a
            // false jump. With length 5 and a bad third cell, the first two are still checked,
            // while keys 4 and 5, if present, end up as unexpected.
            if (!cell(key, c)) break;
            path.push_back(indexOf(c));
            pathKeys.push_back(key);
        }
        // The starts below are taken with front(), which needs at least one cell.
        if (path.empty()) continue;
        // paths, keys and isHole grow together, so a fault's path index is valid in all three.
        paths.push_back(std::move(path));
        keys.push_back(std::move(pathKeys));
        isHole.push_back(false);
    }
    int holes = 0;
    if (integer("spaceCount", holes)) {
        if (holes < 0 || holes > static_cast<int>(board.size())) {
            problems.push_back("spaceCount is " + std::to_string(holes));
            holes = 0;
        }
        for (int i = 1; i <= holes; ++i) {
            const std::string key = "space_" + std::to_string(i);
            Cell c;
            // Holes don't depend on each other, so a bad one is skipped and the rest are still
            // read.
            if (!cell(key, c)) continue;
            // Holes come after all groups, so where a hole lies on a path, the fault is reported
            // against the hole's key.
            paths.push_back({indexOf(c)});
            keys.push_back({key});
            isHole.push_back(true);
        }
    }

    std::vector<int> starts;
    for (const auto& p : paths) starts.push_back(p.front());
    using Kind = PathCoverSolver::CoverFault::Kind;
    for (const auto& f : PathCoverSolver::coverFaults(cells, starts, paths)) {
        const std::string key =
            f.path >= 0 && f.step >= 0 ? keys[static_cast<size_t>(f.path)][static_cast<size_t>(f.step)] : "";
        switch (f.kind) {
            case Kind::OffBoard: problems.push_back(key + " is not a cell of the base map"); break;
            case Kind::Shared:
                problems.push_back(key + (isHole[static_cast<size_t>(f.path)] ? " is on a path or a hole already"
                                                                               : " is on a path already"));
                break;
            case Kind::Jump: problems.push_back(key + " is not next to the cell before it"); break;
            case Kind::Uncovered:
                problems.push_back("cell (" + std::to_string(cells.xOf(f.cell)) + ", " + std::to_string(cells.yOf(f.cell)) +
                                   ") is neither on a path nor a hole");
                break;
            case Kind::PathCount:
            case Kind::WrongStart: break;  // every path here starts at its own first cell
        }
    }
    // Whatever neither reader asked for is left over, such as space_4 when spaceCount is 3.
    for (const auto& [key, value] : root)
        if (!known.count(key)) problems.push_back("unexpected key \"" + key + "\"");
    return problems;
}
