/*
 * Takes the playable cells from a TMX base map and tests a parsed stage file against them.
 * Findings are gathered as text instead of stopping at the first, except when the group count
 * itself is unusable. Two sets carry the state through a check: one holds the keys asked for, so
 * that what is left in the file can be named as unexpected; the other holds the cells already
 * used, which serves both the overlap test and the closing coverage test.
 */
#include "StageFileCheck.h"

#include <cstdlib>

#include "StageGenerator.h"
#include "engine/io/TMXMapInfo.h"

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
            // Gid 0 is an empty square in TMX. A tile without properties is left out too, so it
            // does not count as board.
            if (gid != 0 && !map->getPropertiesForGID(gid).empty()) cells.insert({x, y});
        }
    // With this line an empty result comes with a problem text in each case; on success the string
    // is left as it was.
    if (cells.empty()) problem = tmxPath + " has no board cells";
    return cells;
}

std::vector<std::string> StageFileCheck::check(const engine::ValueMap& root, const std::set<Cell>& board) {
    std::vector<std::string> problems;
    std::set<std::string> known;
    auto integer = [&](const std::string& key, int& out) {
        // Noted before the lookup, so a key with the wrong type is reported once and not again as
        // unexpected.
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
        // The size test refuses extra entries, and the end() tests must stand before the iterators
        // are read.
        if (it->second.getType() != engine::Value::Type::Map || c.size() != 2 || x == c.end() || y == c.end() ||
            x->second.getType() != engine::Value::Type::Integer || y->second.getType() != engine::Value::Type::Integer) {
            problems.push_back("\"" + key + "\" is not a cell {x, y}");
            return false;
        }
        out = {x->second.asInt(), y->second.asInt()};
        return true;
    };

    int groups = 0;
    // The names of the group keys follow from this count, so without it nothing further can be
    // checked.
    if (!integer("allColorCount", groups)) return problems;
    if (groups < 1 || groups > 5) {
        problems.push_back("allColorCount is " + std::to_string(groups));
        return problems;
    }
    std::set<Cell> covered;
    for (int g = 1; g <= groups; ++g) {
        const std::string group = std::to_string(g);
        int length = 0;
        // The cells of a skipped group are not looked up: its color_ keys then show up as
        // unexpected and its cells as uncovered.
        if (!integer("colorCount_" + group, length)) continue;
        // A path of distinct board cells cannot be longer than the board, so this bound also
        // limits the loop below.
        if (length < 1 || length > static_cast<int>(board.size())) {
            problems.push_back("group " + group + " has " + std::to_string(length) + " cells");
            continue;
        }
        if (groups > 1 && length < StageGenerator::minPathLength) problems.push_back("group " + group + " is " + std::to_string(length) + " cells long");
        Cell before{0, 0};
        for (int k = 1; k <= length; ++k) {
            const std::string key = "color_" + group + "_" + std::to_string(k);
            Cell c;
            // The next cell would have no predecessor to compare with. If color_2_3 of five is
            // missing, color_2_4 and color_2_5 are reported as unexpected keys.
            if (!cell(key, c)) break;
            if (!board.count(c)) problems.push_back(key + " is not a cell of the base map");
            if (!covered.insert(c).second) problems.push_back(key + " is on a path already");
            // Sum of the steps in x and y: 1 for a side neighbour, 2 for a diagonal one, 0 for the
            // same cell.
            if (k > 1 && std::abs(c.first - before.first) + std::abs(c.second - before.second) != 1)
                problems.push_back(key + " is not next to the cell before it");
            before = c;
        }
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
            // Holes have no order, so unlike in a path one bad entry does not stop the rest.
            if (!cell(key, c)) continue;
            if (!board.count(c)) problems.push_back(key + " is not a cell of the base map");
            if (!covered.insert(c).second) problems.push_back(key + " is on a path or a hole already");
        }
    }
    for (const Cell& c : board)
        if (!covered.count(c))
            problems.push_back("cell (" + std::to_string(c.first) + ", " + std::to_string(c.second) +
                               ") is neither on a path nor a hole");
    for (const auto& [key, value] : root)
        if (!known.count(key)) problems.push_back("unexpected key \"" + key + "\"");
    return problems;
}
