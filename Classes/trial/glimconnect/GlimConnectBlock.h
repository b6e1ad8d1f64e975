#pragma once
// One colour-connect cell on screen: the base tile with a colour picture on top that shows
// the cell's ball, or fills with the colour's animation when a path passes through it.
#include "GlimConnectBlockStructure.h"
#include "engine/scene/Sprite.h"

class GlimConnectBlock : public engine::Sprite {
public:
    static engine::RefPtr<GlimConnectBlock> create(const GlimConnectBlockStructure& structure);
    using engine::Sprite::init;
    bool init(const GlimConnectBlockStructure& structure);
    const char* getDescription() const override { return "GlimConnectBlock"; }

    // The square of the cell's unscaled picture around its position.
    bool isTouchBlock(const engine::Vec2& location) const;
    // Shows the colour the model now has at this cell.
    void reloadPanelData();
    void actionClearBlockAnimation();

    static const char* getBallFileName(int colour);
    static const char* getBlockFileName(int colour);

    int stageType = 1;
    engine::Vec2 blockPoint;
    GlimConnectColorType colorType = GlimConnectColorNone;
    engine::Sprite* colorImage = nullptr;
    // The colour-blind mark of the cell's colour.
    engine::Sprite* markImage = nullptr;
};
