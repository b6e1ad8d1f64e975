#pragma once
// The one tileset every generated map embeds: 92-pixel tiles (the game's cell size)
// in the image "stage_tileset.png", six per row. Tile ids and what they carry:
//   0        empty board cell           colorType = 2
//   1..5     start panel of a group     colorType = 4, 8, 16, 32, 64
//   6        outside the board          no properties, fully transparent
//   7..11    first-hint cell            hintType1 = 4, 8, 16, 32, 64
//   12..16   second-hint cell           hintType2 = 4, 8, 16, 32, 64
//   17       block-fit board cell       TileType = 1
// The tileset's first GID is 1, so a GID is the tile id + 1.
#include <string>
#include <vector>

namespace stagedata {

class StageTileset {
public:
    static constexpr int tileSize = 92;
    static constexpr int columns = 6;
    static constexpr int tileCount = 18;
    static constexpr int rows = (tileCount + columns - 1) / columns;
    static constexpr const char* imageName = "stage_tileset.png";
    static constexpr const char* name = "stage_tiles";
    static constexpr int firstGid = 1;

    static constexpr int emptyId = 0;
    static constexpr int startId = 1;
    static constexpr int voidId = 6;
    static constexpr int firstHintId = 7;
    static constexpr int secondHintId = 12;
    static constexpr int blockCellId = 17;

    struct Property {
        std::string name;
        int value;
    };

    // 4 -> 0, 8 -> 1, 16 -> 2, 32 -> 3, 64 -> 4; anything else -1.
    static int groupIndex(int group);
    static int groupValue(int index) { return 4 << index; }

    static int emptyGid() { return firstGid + emptyId; }
    static int voidGid() { return firstGid + voidId; }
    static int startGid(int group) { return firstGid + startId + groupIndex(group); }
    // hint 1 = first hint ("hintType1"), 2 = second hint ("hintType2").
    static int hintGid(int hint, int group) {
        return firstGid + (hint == 1 ? firstHintId : secondHintId) + groupIndex(group);
    }
    static int blockCellGid() { return firstGid + blockCellId; }

    static std::vector<Property> properties(int id);
};

}  // namespace stagedata
