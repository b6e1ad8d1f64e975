#pragma once

#include "art/Color.h"

// The game's colours in one place, so that every picture agrees with the code's own tables.
namespace art::palette {

// Text colour of titles, counters and popup texts.
inline constexpr Color brown = Color::rgb(109, 38, 15);
// Screen background behind boards and menus.
inline constexpr Color background = Color::rgb(243, 241, 237);

// Path band colours of the main board; tiles share the hue so a path reads as one stroke.
inline constexpr Color boardAqua = Color::rgb(11, 165, 255);
inline constexpr Color boardPink = Color::rgb(255, 45, 210);
inline constexpr Color boardPurple = Color::rgb(121, 14, 255);
inline constexpr Color boardYellow = Color::rgb(255, 150, 10);
inline constexpr Color boardGreen = Color::rgb(23, 220, 10);

// Empty cells.
inline constexpr Color cellFace = Color::rgb(255, 255, 255);
inline constexpr Color cellFaceBottom = Color::rgb(246, 244, 240);
inline constexpr Color cellLip = Color::rgb(222, 216, 207);

// Difficulty colours (stage numbers, mode buttons).
inline constexpr Color modeEasy = Color::rgb(11, 150, 0);
inline constexpr Color modeNormal = Color::rgb(0, 165, 189);
inline constexpr Color modeHard = Color::rgb(29, 98, 255);
inline constexpr Color modeSuper = Color::rgb(183, 0, 236);
inline constexpr Color modeSpecial = Color::rgb(255, 60, 143);
inline constexpr Color modeGod = Color::rgb(255, 0, 0);
inline constexpr Color modeUltimate = Color::rgb(255, 102, 0);

// Interface accents.
inline constexpr Color orange = Color::rgb(255, 150, 54);
inline constexpr Color green = Color::rgb(64, 190, 120);
inline constexpr Color blue = Color::rgb(56, 160, 240);
inline constexpr Color pink = Color::rgb(255, 105, 160);
inline constexpr Color purple = Color::rgb(150, 115, 250);
inline constexpr Color gray = Color::rgb(160, 168, 180);
inline constexpr Color red = Color::rgb(238, 76, 76);
inline constexpr Color gold = Color::rgb(255, 196, 40);
inline constexpr Color navy = Color::rgb(52, 64, 92);
inline constexpr Color panel = Color::rgb(255, 253, 249);
inline constexpr Color panelBorder = Color::rgb(244, 205, 170);

}  // namespace art::palette
