#pragma once
// The colour-blind marks: a white shape on every coloured cell, one shape per colour, the
// same on the fill puzzle, the title's demo board and the colour-connect game. Off unless
// the player turns it on (kept in the progress store); a run may force it either way.
#include <optional>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ColorMarks {
public:
    ColorMarks() = delete;

    // Store key; its text equals its name, as every key of the store.
    static constexpr const char* ColorMarkKey = "ColorMarkKey";
    static constexpr int markZOrder = 2;

    static bool isOn();
    // Stores the player's choice (and drops a run's forcing).
    static void setOn(bool on);
    // For one run only (the command line); nothing stored.
    static void setRunOverride(std::optional<bool> on);

    // Mark picture of a fill-puzzle colour (Enums::ColorType); nullptr for no colour.
    static const char* boardMarkImage(int color);
    // Mark picture of a colour-connect colour (1..10); nullptr for none.
    static const char* connectMarkImage(int color);

    // Shows `image` as the mark centred on `cell` (made on first use, kept in `mark`), or hides
    // the mark when marks are off or image is nullptr.
    static void show(engine::Node* cell, engine::Sprite*& mark, const char* image);
};
