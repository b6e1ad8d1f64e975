#pragma once
// Plain-int enumerations of the turn-based ball game.

// Tile colour, a bit value (same values as the first ball game's colours).
enum TibboColorType {
    TibboColorAqua = 4,
    TibboColorPink = 8,
    TibboColorPurple = 16,
    TibboColorYellow = 32,
    TibboColorGreen = 64,
    TibboColorRed = 128,
    TibboColorBlue = 256,
    TibboColorOrangePink = 512,
    TibboColorRainbow = 1024,
};

// Which way a bounce sends the ball.
enum TibboContactPoint {
    TibboContactUp = 1,
    TibboContactDown = 2,
    TibboContactLeft = 4,
    TibboContactRight = 8,
};

// Content of a stage cell; every other value is ignored.
enum TibboTileType {
    TibboTileTypeTile = 0,
    TibboTileTypeRing = 1,
};
