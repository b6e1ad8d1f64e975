/*
 * Turns a map into model cells and sprites, then answers touches by changing the model first and
 * redrawing from it. A touch goes from checkTouchPaner to isAbleSetPanel, which either cuts the
 * stroke back or lets isAbleSetPersonalColorPanel grow it by one cell. Colours and stroke live in
 * the shared OneStrokeManager and must agree: a filled cell is also on the stroke. Once no cell is
 * empty, clearing_ shuts out further touches and a timed sequence leads to finishedCallback.
 * showStageData comes first, as it creates lineLayer and loads the board.
 */
#include "onestroke/OneStrokeStage.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "onestroke/OneStrokeBlock.h"
#include "onestroke/OneStrokeManager.h"

using engine::Vec2;

namespace {

OneStrokeManager* model() { return OneStrokeManager::getInstance(); }

engine::ValueMap tileProperties(engine::TMXTiledMap* map, engine::TMXLayer* layer, const Vec2& point) {
    const uint32_t gid = layer->getTileGIDAt(point);
    // Gid 0 means no tile at this point; the empty map returned makes both loading passes skip it.
    if (gid == 0) return {};
    return map->getPropertiesForGID(gid);
}

}  // namespace

engine::RefPtr<OneStrokeStage> OneStrokeStage::create() { return engine::makeRef<OneStrokeStage>(); }

bool OneStrokeStage::init() { return engine::Node::init(); }

std::string OneStrokeStage::getMapName(int stageNumber) {
    char name[48];
    std::snprintf(name, sizeof name, "OneStroke_stage_1_%d.tmx", stageNumber);
    return name;
}

void OneStrokeStage::showStageData() {
    auto lines = engine::Layer::create();
    lines->setPosition(0, 0);
    lineLayer = lines.get();
    addChild(lineLayer, lineZ);

    OneStrokeManager* m = model();
    // Must come before loading, because createBlock only appends and the cells of the previous
    // board would remain.
    m->initializeOnestrokeBlockData();
    // 0 means that no stage has been played yet. Otherwise the number steps up and wraps: 5 leads
    // to 6, and 11 leads back to 2.
    if (m->stageNumber == 0)
        m->stageNumber = engine::Random::randomInt(OneStrokeManager::firstStage, OneStrokeManager::lastStage);
    else if (m->stageNumber >= OneStrokeManager::lastStage)
        m->stageNumber = OneStrokeManager::firstStage;
    else
        ++m->stageNumber;
    loadStage(m->stageNumber);
}

void OneStrokeStage::loadStage(int stageNumber) {
    const std::string name = getMapName(stageNumber);
    auto map = engine::TMXTiledMap::create(name);
    if (!map) {
        ENGINE_LOG("%s: the map cannot be loaded; the board stays empty", name.c_str());
        return;
    }
    tiledMap = map.get();
    addChild(tiledMap);
    engine::TMXLayer* layer = tiledMap->getLayer("map");
    if (!layer) {
        ENGINE_LOG("%s: no tile layer \"map\"; the board stays empty", name.c_str());
        return;
    }

    OneStrokeManager* m = model();
    const int width = static_cast<int>(layer->getLayerSize().width);
    const int height = static_cast<int>(layer->getLayerSize().height);
    // INT_MIN in firstX doubles as the mark for "nothing found". Columns are the outer loop, so
    // the first hit is the leftmost and the last hit the rightmost, while rows need min and max.
    int firstX = INT_MIN, lastX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (tileProperties(tiledMap, layer, Vec2(static_cast<float>(x), static_cast<float>(y))).empty()) continue;
            if (firstX == INT_MIN) firstX = x;
            lastX = x;
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (firstX == INT_MIN) {
        ENGINE_LOG("%s: no tile of layer \"map\" has properties; the board stays empty", name.c_str());
        return;
    }
    // The bounds cover only the used part of the map: columns 2 to 6 give a start of 2 and a count
    // of 5. getPanelPoint reads these fields, so they are set before the cells are made.
    m->stageStartX = firstX;
    m->stageWidthCount = lastX - firstX + 1;
    m->stageStartY = minY;
    m->stageHeightCount = maxY - minY + 1;
    m->resetBlockSize();

    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) createBlock(layer, Vec2(static_cast<float>(x), static_cast<float>(y)));

    if (m->strokePath.size() != 1)
        ENGINE_LOG("%s: %zu start cells where one is expected", name.c_str(), m->strokePath.size());
    // The map stays attached to this node, so this layer would stay with it if it were not taken
    // out.
    if (engine::TMXLayer* hints = tiledMap->getLayer("Hint1")) hints->removeFromParent();
}

void OneStrokeStage::createBlock(engine::TMXLayer* layer, const Vec2& point) {
    const engine::ValueMap props = tileProperties(tiledMap, layer, point);
    auto it = props.find("colorType");
    // A tile may have properties without this one; it then counted towards the bounds but does not
    // become a cell.
    if (it == props.end()) return;  // not a cell
    const OneStrokeBlockStructure cell{point, static_cast<OneStrokeColorType>(it->second.asInt())};
    OneStrokeManager* m = model();
    m->boardTiles.push_back(cell);
    // A start cell also enters the stroke, which gives it a head to grow from. If a map has
    // several, they join in scan order, column by column, and the last becomes the head.
    if (cell.colorType != OneStrokeEmpty) m->strokePath.push_back(cell);
    if (auto block = OneStrokeBlock::create(cell))
        addChild(block.get(), blockZ);
    else
        ENGINE_LOG("OneStrokeStage: cell (%d, %d) cannot be drawn", static_cast<int>(point.x),
                   static_cast<int>(point.y));
    // The map remains a child of this node, so its own tile is removed and the sprite takes its
    // place.
    layer->removeTileAt(point);
}

std::vector<OneStrokeBlock*> OneStrokeStage::getAllBlocks() const {
    std::vector<OneStrokeBlock*> blocks;
    for (const auto& child : getChildren())
        if (auto* b = dynamic_cast<OneStrokeBlock*>(child.get())) blocks.push_back(b);
    return blocks;
}

void OneStrokeStage::checkTouchPaner(const Vec2& location) {
    // The board stays full during the clear sequence, so this keeps a late touch from cutting the
    // stroke or starting the sequence again.
    if (clearing_) return;
    for (OneStrokeBlock* block : getAllBlocks()) {
        if (!block->isTouchBlock(location)) continue;
        // False covers both a refused touch and a cut-back; the cut-back has already reloaded the
        // sprites itself and leaves empty cells, so the clear test is not needed.
        if (!isAbleSetPanel(block->blockPoint)) continue;
        // The model already holds the new colour here; the sprite only follows it.
        block->reloadBlockData();
        if (model()->isClear()) {
            clearing_ = true;
            if (clearStartedCallback) clearStartedCallback();
            actionClearAnimation();
            return;
        }
    }
}

bool OneStrokeStage::isAbleSetPanel(const Vec2& point) {
    OneStrokeManager* m = model();
    const OneStrokeBlockStructure* head = m->head();
    const bool isHead = head && head->blockPoint.equals(point);
    // A filled cell that is not the head lies further back on the stroke, so the stroke is cut
    // there. The head itself falls through and is refused below, as it is not its own neighbour;
    // resting a finger on it changes nothing.
    if (m->findTile(point) >= 0 && m->getColorTile(point) != OneStrokeEmpty && !isHead) {
        resetTileColor(point);
        // Every sprite is reloaded because a cut can empty many cells, not just the touched one.
        for (OneStrokeBlock* b : getAllBlocks()) b->reloadBlockData();
        connectedBlock(OneStrokeAqua);
        return false;
    }
    return isAbleSetPersonalColorPanel(point);
}

bool OneStrokeStage::isAbleSetPersonalColorPanel(const Vec2& point) {
    OneStrokeManager* m = model();
    const OneStrokeBlockStructure* head = m->head();
    if (!head) return false;
    const Vec2 h = head->blockPoint;
    // Only the four cells sharing an edge with the head qualify. A diagonal step, or a drag so
    // fast that it skips a cell, does not grow the stroke.
    const Vec2 neighbours[4] = {Vec2(h.x - 1, h.y), Vec2(h.x + 1, h.y), Vec2(h.x, h.y - 1), Vec2(h.x, h.y + 1)};
    if (std::none_of(std::begin(neighbours), std::end(neighbours), [&](const Vec2& n) { return n.equals(point); }))
        return false;
    // The findTile test is needed because getColorTile also reports empty for a gap in the board.
    if (m->findTile(point) < 0 || m->getColorTile(point) != OneStrokeEmpty) return false;
    setDesignedColor(point, OneStrokeAqua);
    // Drawn after setDesignedColor, since the line is built from strokePath and must include the
    // new head.
    connectedBlock(OneStrokeAqua);
    return true;
}

void OneStrokeStage::resetTileColor(const Vec2& point) {
    OneStrokeManager* m = model();
    std::vector<OneStrokeBlockStructure> kept;
    bool found = false;
    // With a stroke A, B, C, D and a touch on B, A is kept, B is skipped, and C and D are emptied
    // on the board. B is then appended, leaving A, B with B as the head. The point must already be
    // on the stroke; otherwise nothing is cut and it is merely added.
    for (const OneStrokeBlockStructure& entry : m->strokePath) {
        if (found) {
            const int i = m->findTile(entry.blockPoint);
            if (i >= 0) m->boardTiles[static_cast<size_t>(i)].colorType = OneStrokeEmpty;
            continue;
        }
        if (entry.blockPoint.equals(point)) {
            found = true;
            continue;
        }
        kept.push_back(entry);
    }
    kept.push_back(OneStrokeBlockStructure{point, OneStrokeAqua});
    m->strokePath = std::move(kept);
}

void OneStrokeStage::setDesignedColor(const Vec2& point, OneStrokeColorType color) {
    OneStrokeManager* m = model();
    const int i = m->findTile(point);
    if (i < 0) return;
    m->boardTiles[static_cast<size_t>(i)].colorType = color;
    // Appending makes this cell the head. Nothing here checks that it touches the old head or was
    // empty; the caller has done so.
    m->strokePath.push_back(OneStrokeBlockStructure{point, color});
}

void OneStrokeStage::connectedBlock(OneStrokeColorType color) {
    if (!lineLayer) return;
    // The line is rebuilt from scratch each time, so growing and cutting back need no separate
    // handling.
    lineLayer->removeAllChildrenWithCleanup(true);
    OneStrokeManager* m = model();
    const std::vector<OneStrokeBlockStructure>& path = m->strokePath;
    // Half the cell width on either side, 46 for a cell of 92, makes the band as wide as a cell.
    const float radius = m->blockSize.width * 0.5f;
    const engine::Color4F band = OneStrokeManager::getColor4F(color, 1.f);
    // Written as i + 1 < size because size() - 1 would wrap around on an empty stroke. Four cells
    // give three segments; a lone start cell gives none.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto segment = engine::DrawNode::create();
        segment->drawSegment(m->getPanelPoint(path[i].blockPoint), m->getPanelPoint(path[i + 1].blockPoint), radius,
                             band);
        lineLayer->addChild(segment.get());
    }
}

void OneStrokeStage::actionClearAnimation() {
    OneStrokeManager* m = model();
    if (lineLayer) {
        setFadeOutAnimation(lineLayer);
        // Cleared at once, so that connectedBlock cannot reach a layer that is about to be
        // removed.
        lineLayer = nullptr;  // it removes itself after the fade
    }
    // The wait equals the line's fade, so with 0.3 the cells start their clear at 0.3 s, when the
    // line is gone, and finishedCallback runs at 1.3 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(m->fadeDuration), engine::CallFunc::create([this] {
                                           for (OneStrokeBlock* b : getAllBlocks()) b->actionClearBlockAnimation();
                                       }),
                                       engine::DelayTime::create(finishDelay), engine::CallFunc::create([this] {
                                           if (finishedCallback) finishedCallback();
                                       })));
}

void OneStrokeStage::setFadeOutAnimation(engine::Layer* layer) {
    // The segments are children of the layer; without cascading, the fade would change only the
    // layer's own opacity and the line would stay visible until removed.
    layer->setCascadeOpacityEnabled(true);
    layer->runAction(engine::Sequence::create(engine::FadeOut::create(model()->fadeDuration),
                                              engine::RemoveSelf::create()));
}
