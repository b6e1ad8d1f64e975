/*
 * Locates resource files and turns a loaded fill-puzzle map into the board, start cells and group
 * numbers that the path solvers take. Problems go as text into the caller's list instead of
 * stopping the run, so one pass can report several. Callers should solve only while that list is
 * empty, because a board is handed back even after a fault was reported. No state is kept between
 * calls.
 */
#include "ShippedData.h"

#include <algorithm>

std::filesystem::path ShippedData::path(const std::string& folder, const std::string& file) {
    return std::filesystem::path(TESSRA_RESOURCES) / folder / file;
}

bool ShippedData::isBaseSize(int width, int height) {
    static const int sizes[6][2] = {{5, 5}, {5, 6}, {5, 7}, {6, 7}, {6, 8}, {7, 9}};
    // Width comes first, so 5 x 6 passes and 6 x 5 does not.
    return std::any_of(std::begin(sizes), std::end(sizes), [&](const int* s) { return s[0] == width && s[1] == height; });
}

ShippedData::Board ShippedData::readBoard(const TmxTestMap& map, std::vector<std::string>& issues) {
    Board b;
    b.board = StageBoard(map.width, map.height);
    if (!map.hasLayer("map")) {
        issues.push_back("no layer \"map\"");
        return b;
    }
    // Scan columns outer, rows inner, as the game does.
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            const auto props = map.properties("map", x, y);
            // A missing tile and a tile without properties look alike here, and neither becomes a
            // cell.
            if (props.empty()) continue;
            const auto it = props.find("colorType");
            if (it == props.end()) {
                issues.push_back("tile (" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") has properties but no colorType");
                continue;
            }
            const int v = it->second;
            if (v != 2 && v != 4 && v != 8 && v != 16 && v != 32 && v != 64) {
                issues.push_back("colorType " + std::to_string(v) + " at (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ")");
                continue;
            }
            b.board.setCell(x, y, true);
            if (v != 2) {
                // A repeated group is reported but still added, so starts and groups keep the same
                // length and share one index.
                if (std::find(b.groups.begin(), b.groups.end(), v) != b.groups.end())
                    issues.push_back("two start panels of group " + std::to_string(v));
                b.starts.push_back(b.board.index(x, y));
                b.groups.push_back(v);
            }
        }
    }
    return b;
}

void ShippedData::checkTilesetImages(const TmxTestMap& map, const std::filesystem::path& mapPath,
                                     std::vector<std::string>& issues) {
    if (map.tilesets.empty()) issues.push_back("no tileset");
    for (const auto& t : map.tilesets) {
        if (t.image.empty()) issues.push_back("tileset without image");
        else if (!std::filesystem::exists(mapPath.parent_path() / t.image))
            issues.push_back("tileset image " + t.image + " is not beside the map");
    }
}
