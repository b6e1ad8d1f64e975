/*
 * Turns a colour number into a picture name and keeps one mark sprite per cell in step with it.
 * Both games' colours lead into one table, so a colour they share gets the same shape. show() asks
 * isOn() at each call, so a changed setting reaches a cell the next time it is shown.
 */
#include "ColorMarks.h"

#include "Enums.h"
#include "UDManager.h"
#include "engine/scene/Sprite.h"

namespace {

// Empty means no forcing. A held false is a forcing too and beats a stored on.
std::optional<bool> runOverride;

// Indexed by the colour-connect colour; the first five name the fill puzzle's colours too.
constexpr const char* kMarks[] = {nullptr,           "mark_aqua.png",        "mark_pink.png",
                                  "mark_purple.png", "mark_yellow.png",      "mark_green.png",
                                  "mark_red_purple.png", "mark_rainbow.png", "mark_orange_pink.png",
                                  "mark_muscat.png", "mark_blue.png"};

}  // namespace

bool ColorMarks::isOn() {
    if (runOverride) return *runOverride;
    return UDManager::shareUDManager()->getDataInt(ColorMarkKey, 0) != 0;
}

void ColorMarks::setOn(bool on) {
    runOverride.reset();
    UDManager::shareUDManager()->setDataInt(ColorMarkKey, on ? 1 : 0);
}

void ColorMarks::setRunOverride(std::optional<bool> on) { runOverride = on; }

// Fill-puzzle colours are bit values, not indices, so they are mapped by case: Pink is 8 but takes
// entry 2. Empty has no mark.
const char* ColorMarks::boardMarkImage(int color) {
    switch (color) {
        case Enums::Aqua: return kMarks[1];
        case Enums::Pink: return kMarks[2];
        case Enums::Purple: return kMarks[3];
        case Enums::Yellow: return kMarks[4];
        case Enums::Green: return kMarks[5];
        default: return nullptr;
    }
}

const char* ColorMarks::connectMarkImage(int color) { return color >= 1 && color <= 10 ? kMarks[color] : nullptr; }

void ColorMarks::show(engine::Node* cell, engine::Sprite*& mark, const char* image) {
    if (!cell) return;
    if (!image || !isOn()) {
        if (mark) mark->setVisible(false);
        return;
    }
    if (!mark) {
        auto sprite = engine::Sprite::create(image);
        // mark stays null here, so the next call tries again.
        if (!sprite) return;
        // The cell keeps the sprite alive as its child; mark is only a plain pointer and must not
        // be used after the cell drops it.
        mark = sprite.get();
        cell->addChild(mark, markZOrder);
    } else {
        mark->setTexture(image);
    }
    mark->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
    mark->setVisible(true);
}
