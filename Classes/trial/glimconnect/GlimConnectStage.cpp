/*
 * Builds the visible board from a tile map and keeps it in step with the shared model. Each usable
 * map tile becomes a block on screen and a cell in the model; the stage file then supplies the
 * balls. After that the model's events drive the drawing: one refreshes the colours of the blocks,
 * the other rebuilds the line of a single colour. The order in init matters, because each step
 * uses what the one before left in the model.
 */
#include "GlimConnectStage.h"

#include "GlimConnectBlock.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/platform/Director.h"
#include "engine/scene/DrawNode.h"

using engine::Vec2;

namespace {
constexpr const char* kMapFile = "GlimConnect_stage_5_5.tmx";
constexpr const char* kMapLayer = "map";
}  // namespace

engine::RefPtr<GlimConnectStage> GlimConnectStage::create() { return engine::makeRef<GlimConnectStage>(); }

GlimConnectStage::~GlimConnectStage() { removeListeners(); }

void GlimConnectStage::cleanup() {
    removeListeners();
    engine::Node::cleanup();
}

// The listeners capture this, so they must be gone before the stage is. Both cleanup and the
// destructor call this, and the emptied list makes the second call do nothing.
void GlimConnectStage::removeListeners() {
    if (listeners_.empty()) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto& l : listeners_) events->removeEventListener(l.get());
    listeners_.clear();
}

bool GlimConnectStage::init() {
    if (!engine::Node::init()) return false;
    GlimConnectManager* model = GlimConnectManager::getInstance();
    // Must come before loadStage, which appends cells to boardTiles; the cells of the previous
    // board would otherwise remain in front of the new ones.
    model->initializeData();
    loadStage(0);

    for (auto& layer : lineLayers) {
        layer = engine::makeRef<engine::Node>();
        layer->setPosition(0, 0);
        // Lets the fade of the layer reach the line nodes inside it. The layers sit at order 0 and
        // the blocks at 1, so lines are drawn beneath the cells.
        layer->setCascadeOpacityEnabled(true);
        addChild(layer.get(), 0);
    }

    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    listeners_.emplace_back(events->addCustomEventListener(model->changeTileColorKey,
                                                           [this](engine::EventCustom*) { checkTileColor(); }));
    listeners_.emplace_back(events->addCustomEventListener(model->reWrietConnectKey, [this](engine::EventCustom* e) {
        const int* colour = static_cast<const int*>(e->getUserData());
        if (colour) connectedBlock(static_cast<GlimConnectColorType>(*colour));
    }));

    // The balls are checked against the cells loadStage has added. resetColor posts no event, so
    // the blocks are refreshed by hand. A missing map or bad stage file does not make init fail;
    // the board just lacks cells or balls.
    model->loadStagetData();
    model->resetColor();
    checkTileColor();
    return true;
}

void GlimConnectStage::loadStage(int /*unused*/) {
    GlimConnectManager* model = GlimConnectManager::getInstance();
    auto map = engine::TMXTiledMap::create(kMapFile);
    if (!map) {
        ENGINE_LOG("%s: colour-connect map missing; the board has no cells", kMapFile);
        return;
    }
    tileMap = map.get();
    addChild(tileMap);
    engine::TMXLayer* layer = tileMap->getLayer(kMapLayer);
    if (!layer) {
        ENGINE_LOG("%s: no layer \"%s\"; the board has no cells", kMapFile, kMapLayer);
        return;
    }
    const int width = static_cast<int>(layer->getLayerSize().width);
    const int height = static_cast<int>(layer->getLayerSize().height);
    // The first pass only measures the box around the cells, since the cell size and the centring
    // depend on it and must be settled before blocks are made. Columns 2 to 6 give a start of 2
    // and a width of 5. Columns are visited in rising order, so the first hit is the left edge and
    // the last hit the right one.
    int firstX = -1, lastX = -1, minY = -1, maxY = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const uint32_t gid = layer->getTileGIDAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (gid == 0 || tileMap->getPropertiesForGID(gid).empty()) continue;
            if (firstX < 0) firstX = x;
            lastX = x;
            if (minY < 0 || y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
    }
    if (firstX < 0) {
        ENGINE_LOG("%s: no cells on layer \"%s\"", kMapFile, kMapLayer);
        return;
    }
    model->stageStartX = firstX;
    model->stageWidthCount = lastX - firstX + 1;
    model->stageStartY = minY;
    model->stageHeightCount = maxY - minY + 1;
    model->resetBlockSize();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) createBlock(layer, Vec2(static_cast<float>(x), static_cast<float>(y)));
}

void GlimConnectStage::createBlock(engine::TMXLayer* layer, const Vec2& point) {
    if (!layer || !tileMap) return;
    const uint32_t gid = layer->getTileGIDAt(point);
    if (gid == 0) return;
    const engine::ValueMap props = tileMap->getPropertiesForGID(gid);
    // The measuring pass accepts a tile with any property, but only one with colorType becomes a
    // cell. Its value is not read; the cell starts empty.
    if (props.find("colorType") == props.end()) return;
    GlimConnectManager* model = GlimConnectManager::getInstance();
    const GlimConnectBlockStructure structure = model->createBlockStructure(point, GlimConnectColorNone);
    auto block = GlimConnectBlock::create(structure);
    if (!block) {
        ENGINE_LOG("%s: cell (%d, %d) cannot be drawn; left out", kMapFile, static_cast<int>(point.x),
                   static_cast<int>(point.y));
        return;
    }
    addChild(block.get(), 1);
    // The block and the model's cell are added together, so a cell that could not be drawn is in
    // neither list and cannot hold up a clear.
    blocks_.push_back(block.get());
    model->addAllTile(structure);
    layer->removeTileAt(point);
}

// Expects a location in the stage's own space, as the layer converts it. If blocks overlap, the
// last one created wins; with no hit the answer is noCellPoint.
Vec2 GlimConnectStage::checkTouchPanel(const Vec2& location) const {
    Vec2 answer = GlimConnectManager::getInstance()->noCellPoint;
    for (GlimConnectBlock* block : blocks_)
        if (block->isTouchBlock(location)) answer = block->blockPoint;
    return answer;
}

void GlimConnectStage::checkTileColor() {
    for (GlimConnectBlock* block : blocks_) block->reloadPanelData();
}

void GlimConnectStage::connectedBlock(GlimConnectColorType colour) {
    if (colour < 0 || colour >= GlimConnectManager::colorSlotCount) return;
    engine::Node* layer = lineLayers[colour].get();
    if (!layer) return;
    // The line is rebuilt from the whole path, so cuts and restarts need no special handling. Five
    // cells give four segments, and a path of one cell leaves the layer empty. The radius is half
    // a cell, which makes the line as wide as the cell.
    layer->removeAllChildren();
    GlimConnectManager* model = GlimConnectManager::getInstance();
    const auto& path = model->connectPaths[colour];
    const float radius = model->blockSize.height * 0.5f;
    const engine::Color4F tint = GlimConnectManager::getColor4F(colour, 1.f);
    for (size_t i = 1; i < path.size(); ++i) {
        auto line = engine::DrawNode::create();
        line->drawSegment(model->getPanelPoint(path[i - 1].blockPoint, path[i - 1].stageType),
                          model->getPanelPoint(path[i].blockPoint, path[i].stageType), radius, tint);
        layer->addChild(line.get());
    }
}

void GlimConnectStage::actionClearAnimation() {
    for (auto& layer : lineLayers) setFadeOutAnimation(layer.get());
    // The wait equals the fade time, so the blocks start their animation when the lines have faded
    // out.
    runAction(engine::Sequence::create(engine::DelayTime::create(GlimConnectManager::getInstance()->fadeDuration),
                                       engine::CallFunc::create([this] {
                                           for (GlimConnectBlock* block : blocks_) block->actionClearBlockAnimation();
                                       })));
}

void GlimConnectStage::setFadeOutAnimation(engine::Node* layer) {
    if (!layer) return;
    layer->runAction(engine::Sequence::create(
        engine::FadeOut::create(GlimConnectManager::getInstance()->fadeDuration), engine::RemoveSelf::create()));
}
