#pragma once
// Draws the stage tileset image (see StageTileset) with cairo and hands back PNG bytes.
// The game replaces every board tile by its own cell sprites, so these pictures are
// what a map editor shows; the outside tile stays transparent because the game
// leaves it where the map draws it.
#include <string>

namespace stagedata {

class TilesetPainter {
public:
    static std::string paintPng();
};

}  // namespace stagedata
