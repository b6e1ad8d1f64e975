#pragma once
// The colours of the colour-connect board; 0 is an empty cell. The value indexes every
// per-colour slot of GlimConnectManager.
enum GlimConnectColorType : int {
    GlimConnectColorNone = 0,
    GlimConnectColorAqua = 1,
    GlimConnectColorPink = 2,
    GlimConnectColorPurple = 3,
    GlimConnectColorYellow = 4,
    GlimConnectColorGreen = 5,
    GlimConnectColorRedPurple = 6,
    GlimConnectColorRainbow = 7,
    GlimConnectColorOrangePink = 8,
    GlimConnectColorMuscat = 9,
    GlimConnectColorBlue = 10,
};
