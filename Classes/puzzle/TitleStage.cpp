/*
 * Plays a self-running demo that fills a small board along a randomly picked route with one random
 * colour. createObject picks the colour and route, builds the cells from a tile map, fades the
 * layer in and, after a wait, starts a repeating step. Each step colours the next route cell, and
 * filledCells doubles as the position in the route. When the board is full, the clear animation is
 * queued and a delayed endRun empties the layer and calls finishedCallback.
 */
#include "TitleStage.h"

#include <algorithm>
#include <climits>

#include "Common.h"
#include "StageManager.h"
#include "TItleBlock.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"

using engine::Vec2;

namespace {
constexpr int kMapZ = 0;
constexpr int kBlockZ = 1;
// Separate keys let the fill step be unscheduled while the delayed end stays pending.
constexpr const char* kStepKey = "titleStage.step";
constexpr const char* kEndKey = "titleStage.end";
}  // namespace

// Each code is x * 10 + y, so 54 is column 5, row 4. Every route starts at 54, moves one cell
// sideways or up and down at a time, and visits all 30 cells of a 6 by 5 board once. Keep that
// when adding a route.
const std::array<std::array<int, TitleStage::routeLength>, TitleStage::routeCount> TitleStage::routes = {{
    {{54, 53, 43, 44, 34, 24, 23, 33, 32, 22, 21, 31, 41, 42, 52, 51, 50, 40, 30, 20, 10, 0, 1, 11, 12, 2, 3, 4, 14, 13}},
    {{54, 44, 34, 24, 23, 33, 32, 22, 21, 11, 12, 13, 14, 4, 3, 2, 1, 0, 10, 20, 30, 31, 41, 40, 50, 51, 52, 53, 43, 42}},
    {{54, 44, 43, 33, 34, 24, 14, 4, 3, 2, 1, 0, 10, 11, 12, 13, 23, 22, 32, 31, 21, 20, 30, 40, 50, 51, 41, 42, 52, 53}},
    {{54, 53, 43, 44, 34, 24, 23, 22, 21, 11, 12, 13, 14, 4, 3, 2, 1, 0, 10, 20, 30, 31, 41, 40, 50, 51, 52, 42, 32, 33}},
    {{54, 53, 52, 42, 32, 31, 41, 51, 50, 40, 30, 20, 21, 22, 12, 13, 23, 33, 43, 44, 34, 24, 14, 4, 3, 2, 1, 11, 10, 0}},
    {{54, 53, 52, 51, 50, 40, 30, 31, 41, 42, 32, 33, 43, 44, 34, 24, 23, 22, 12, 11, 21, 20, 10, 0, 1, 2, 3, 4, 14, 13}},
    {{54, 44, 34, 24, 14, 13, 23, 22, 12, 11, 21, 31, 41, 42, 32, 33, 43, 53, 52, 51, 50, 40, 30, 20, 10, 0, 1, 2, 3, 4}},
    {{54, 53, 52, 42, 41, 51, 50, 40, 30, 20, 10, 0, 1, 11, 21, 31, 32, 22, 12, 2, 3, 13, 23, 33, 43, 44, 34, 24, 14, 4}},
    {{54, 53, 52, 51, 50, 40, 30, 31, 41, 42, 32, 22, 12, 13, 23, 33, 43, 44, 34, 24, 14, 4, 3, 2, 1, 11, 21, 20, 10, 0}},
}};

engine::RefPtr<TitleStage> TitleStage::create() { return engine::makeRef<TitleStage>(); }

TitleStage::~TitleStage() = default;

bool TitleStage::init() { return engine::Layer::init(); }

engine::TMXTiledMap* TitleStage::getTiledMap() const { return tiledMap_.get(); }

void TitleStage::setTiledMap(engine::TMXTiledMap* map) { tiledMap_ = map; }

void TitleStage::createObject() {
    // Colours are single bits: number 2 gives 1 << 2 = 4.
    demoColor = static_cast<Enums::ColorType>(1 << engine::Random::randomInt(2, Common::allColorCount + 1));
    allCells.clear();
    filledCells.clear();
    // The route must exist before the map is loaded, because loadTitleStage compares its length
    // with the cell count.
    addRouteVec();
    loadTitleStage();

    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);
    const bool playable = !allCells.empty();
    runAction(engine::Sequence::create(engine::FadeTo::create(fadeInSeconds, boardOpacity),
                                       engine::DelayTime::create(waitSeconds), engine::CallFunc::create([this, playable] {
                                           // Without cells there is nothing to fill (the map was logged).
                                           if (playable) schedule([this](float dt) { setNextBlock(dt); }, stepSeconds, kStepKey);
                                       }),
                                       nullptr));
}

void TitleStage::addRouteVec() {
    routeNumber = engine::Random::randomInt(1, routeCount);
    route.clear();
    // Division and remainder split the code: 43 becomes (4, 3), and 4 becomes (0, 4). These are
    // raw layer coordinates, not offsets from the title board origin, so the map's cells must lie
    // at the same positions.
    for (int code : routes[static_cast<size_t>(routeNumber - 1)])
        route.emplace_back(static_cast<float>(code / 10), static_cast<float>(code % 10));
}

void TitleStage::loadTitleStage() {
    auto map = engine::TMXTiledMap::create(mapFileName);
    if (!map) {
        ENGINE_LOG("%s: the demo map cannot be loaded; the title board stays empty", mapFileName);
        return;
    }
    addChild(map.get(), kMapZ);
    // createBlock reads tile properties through tiledMap_ and returns at once while it is unset.
    setTiledMap(map.get());
    engine::TMXLayer* layer = map->getLayer("map");
    if (!layer) {
        ENGINE_LOG("%s: no tile layer \"map\"; the title board stays empty", mapFileName);
        return;
    }

    const engine::Size size = layer->getLayerSize();
    // Inverted limits make the first matching tile set all four; minX still at INT_MAX afterwards
    // means none matched.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int x = 0; x < static_cast<int>(size.width); ++x) {
        for (int y = 0; y < static_cast<int>(size.height); ++y) {
            const uint32_t gid = layer->getTileGIDAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (gid == 0 || map->getPropertiesForGID(gid).empty()) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (minX == INT_MAX) {
        ENGINE_LOG("%s: no tile of layer \"map\" has properties; the title board stays empty", mapFileName);
        return;
    }
    StageManager* model = StageManager::getInstance();
    model->titleBoardOriginX = minX;
    // Both ends count: columns 0 to 5 give a width of 6.
    model->titleBoardWidthCount = maxX - minX + 1;
    model->titleBoardOriginY = minY;
    model->titleBoardHeightCount = maxY - minY + 1;
    // The last game board may have shrunk the cells; the demo always draws 92-point cells.
    model->resetBlockSize(Enums::TitleBoard);

    // This needs a second pass, since createBlock removes the tiles that the bounds were measured
    // from.
    for (int x = 0; x < static_cast<int>(size.width); ++x)
        for (int y = 0; y < static_cast<int>(size.height); ++y)
            createBlock(layer, Vec2(static_cast<float>(x), static_cast<float>(y)));
    if (allCells.size() != route.size())
        ENGINE_LOG("%s: %zu board cells, but a route has %zu", mapFileName, allCells.size(), route.size());
}

void TitleStage::createBlock(engine::TMXLayer* layer, const Vec2& point) {
    if (!layer || !tiledMap_) return;
    const uint32_t gid = layer->getTileGIDAt(point);
    if (gid == 0) return;
    const engine::ValueMap props = tiledMap_->getPropertiesForGID(gid);
    auto it = props.find("colorType");
    // A tile without colorType is no cell and stays in the map layer; a value of Empty makes an
    // unfilled cell, anything else a start cell in demoColor.
    if (it == props.end()) return;
    const bool startPanel = it->second.asInt() != Enums::Empty;
    const Enums::ColorType color = startPanel ? demoColor : Enums::Empty;

    const Structs::BlockStructure listed{Enums::GameBoard, point, color, 0};
    // The cell is listed even if its block cannot be created, so the fill count still matches the
    // board.
    allCells.push_back(listed);
    if (startPanel) filledCells.push_back(listed);

    auto block = TItleBlock::create(Structs::BlockStructure{Enums::TitleBoard, point, color, 0});
    if (!block) {
        ENGINE_LOG("%s: cell (%d, %d) cannot be drawn", mapFileName, static_cast<int>(point.x),
                   static_cast<int>(point.y));
    } else {
        addChild(block.get(), kBlockZ);
    }
    // The block now stands for this cell, so the map's own tile must not show as well.
    layer->removeTileAt(point);
}

std::vector<TItleBlock*> TitleStage::getBlocks(const Vec2& point) const {
    std::vector<TItleBlock*> out;
    for (const auto& child : getChildren()) {
        if (child->getName() != Common::tileName) continue;
        auto* block = dynamic_cast<TItleBlock*>(child.get());
        // Exact float comparison works here because both points come from small whole numbers.
        if (block && block->cell.point == point) out.push_back(block);
    }
    return out;
}

void TitleStage::setNextBlock(float /*dt*/) {
    // Start cells are already in filledCells, so they use up the front of the route. With one
    // start cell the first step takes route[1], and a 30-cell board is full after 29 steps.
    const size_t i = filledCells.size();
    if (i >= route.size()) {
        // More cells than the route covers: the run cannot finish by filling.
        unschedule(kStepKey);
        actionClearAnimation();
        removeObject();
        return;
    }
    const Vec2 p = route[i];
    for (TItleBlock* block : getBlocks(p)) {
        // reloadData picks its animation from cell.color, so the colour has to be set first.
        block->cell.color = demoColor;
        block->reloadData();
    }
    filledCells.push_back(Structs::BlockStructure{Enums::TitleBoard, p, demoColor, 0});
    if (filledCells.size() >= allCells.size()) {
        unschedule(kStepKey);
        actionClearAnimation();
        removeObject();
    }
}

void TitleStage::actionClearAnimation() {
    // The wait must be shorter than endSeconds, otherwise endRun stops this sequence before the
    // blocks animate.
    runAction(engine::Sequence::create(engine::DelayTime::create(Common::clearAnimationWaitingTime),
                                       engine::CallFunc::create([this] {
                                           for (const auto& child : getChildren())
                                               if (auto* block = dynamic_cast<Block*>(child.get()))
                                                   block->actionClearBlockAnimation();
                                       }),
                                       nullptr));
}

void TitleStage::removeObject() {
    scheduleOnce([this](float) { endRun(); }, endSeconds, kEndKey);
}

void TitleStage::endRun() {
    stopAllActions();
    unschedule(kStepKey);
    removeAllChildren();
    tiledMap_.reset();
    // Called last, when the old children and map are gone, so the callback can start a new run on
    // an empty layer.
    if (finishedCallback) finishedCallback();
}
