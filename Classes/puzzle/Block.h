#pragma once
// One board cell on screen: the base tile with an inner colour picture that plays the
// colour's fill animation when the model paints the cell, and flickers every 200 frames
// while the cell is the head of its path. Also carries the cell's hint picture and,
// in a stage-creation run, its evaluate number.
#include "Enums.h"
#include "Structs.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Label;
}

class Block : public engine::Sprite {
public:
    static constexpr int topPanelPulseFrames = 200;

    static engine::RefPtr<Block> create(const Structs::BlockStructure& cell);
    using engine::Sprite::init;
    bool init(const Structs::BlockStructure& cell);
    const char* getDescription() const override { return "Block"; }

    // Shows the colour the model now has at this cell's point.
    virtual void reloadData();
    // Starts or stops the head pulse.
    void checkIsTopPanel();
    void update(float dt) override;
    bool isTouchBlock(const engine::Vec2& position);
    // Unscaled picture size around the block's position, so scaled neighbours overlap.
    engine::Rect getRect();
    void actionClearBlockAnimation();

    // Hints: the hidden tile, shown for a hand-made hint type or after a delay for a
    // stage-file hint.
    void setHintTile();
    void showHintTile(Enums::HintType type);
    void showHintNewStage(Enums::ColorType color, float delay);
    // Stage-creation runs: the evaluate number, visible while the cell is empty.
    void showPanelEvaluate();

    // The tile picture of a colour ("tile_base.png" for anything that is not a panel colour).
    static const char* getTileImage(int color);

    Structs::BlockStructure cell;
    engine::Sprite* colorImage = nullptr;
    Enums::ColorType displayColor = Enums::Aqua;
    int updateCounter = 0;
    engine::Sprite* hintImage = nullptr;
    Enums::HintType hintType = Enums::NoHint;
    engine::Vec2 hintTarget;
    engine::Label* evaluateLabel = nullptr;
    // Colour-blind marks: the cell's colour, and the colour its hint shows.
    engine::Sprite* markImage = nullptr;
    engine::Sprite* hintMarkImage = nullptr;
    // Shows (or hides) the mark of the colour the cell now shows.
    void updateColorMark();

    bool isPulsing() const { return pulsing_; }

private:
    bool pulsing_ = false;
};
