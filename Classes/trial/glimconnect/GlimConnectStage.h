#pragma once
// The colour-connect board on screen: the tile map, one GlimConnectBlock per cell, and a
// line layer per colour that draws the colour's path between cell centres. Setting it up
// starts the next stage in GlimConnectManager.
#include <array>
#include <vector>

#include "GlimConnectColorType.h"
#include "GlimConnectManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerCustom;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class GlimConnectBlock;

class GlimConnectStage : public engine::Node {
public:
    static engine::RefPtr<GlimConnectStage> create();
    bool init() override;
    const char* getDescription() const override { return "GlimConnectStage"; }
    ~GlimConnectStage() override;
    void cleanup() override;

    void loadStage(int unused);
    void createBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    // The cell under a location in this node's space, or noCellPoint.
    engine::Vec2 checkTouchPanel(const engine::Vec2& location) const;
    // Every cell shows the model's colour again.
    void checkTileColor();
    // Redraws the path lines of one colour.
    void connectedBlock(GlimConnectColorType colour);
    void actionClearAnimation();
    void setFadeOutAnimation(engine::Node* layer);

    const std::vector<GlimConnectBlock*>& getBlocks() const { return blocks_; }

    engine::TMXTiledMap* tileMap = nullptr;
    std::array<engine::RefPtr<engine::Node>, GlimConnectManager::colorSlotCount> lineLayers;

private:
    void removeListeners();

    std::vector<GlimConnectBlock*> blocks_;  // children
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
};
