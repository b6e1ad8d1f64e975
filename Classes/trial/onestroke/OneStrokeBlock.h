#pragma once
// One cell of the one-stroke board on screen: the base tile with a colour picture on top
// that plays the fill animation when the stroke reaches the cell.
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "onestroke/OneStrokeBlockStructure.h"

class OneStrokeBlock : public engine::Sprite {
public:
    static engine::RefPtr<OneStrokeBlock> create(const OneStrokeBlockStructure& cell);
    using engine::Sprite::init;
    bool init(const OneStrokeBlockStructure& cell);
    const char* getDescription() const override { return "OneStrokeBlock"; }

    // The location lies in the cell's square.
    bool isTouchBlock(const engine::Vec2& location) const;
    // Follows the model's colour of this cell (fills with the animation, or empties).
    void reloadBlockData();
    // The colour shrinks away while it plays once more, then the cell shrinks.
    void actionClearBlockAnimation();

    engine::Vec2 blockPoint;
    OneStrokeColorType colorType = OneStrokeEmpty;
    engine::Sprite* colorImage = nullptr;
};
