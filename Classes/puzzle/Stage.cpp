/*
 * Builds the puzzle board from a tile map and keeps its blocks, colour bands, hints and clear
 * animation in step with the StageManager model. init picks one of three routes: a hand-made map,
 * a stage file laid over a base map, or a stage-creation run driven by timers. Tiles with
 * properties become Block children, and a board that turns out unusable is removed whole together
 * with its model data. In play, touches go out through placeCallback, and the model's changes come
 * back as custom events that repaint blocks or redraw bands. A creation run steps a
 * StageGenerator, mirrors its board into the model, and ends in createdCallback or
 * retryCreateCallback.
 */
#include "Stage.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Block.h"
#include "Common.h"
#include "GameManager.h"
#include "StageGenerator.h"
#include "StageManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/platform/Director.h"
#include "engine/scene/DrawNode.h"

using engine::Vec2;

namespace {

// The position in this table is the index of the colour's layer in lineLayers, so Pink, for
// example, draws its band in layer 1.
constexpr Enums::ColorType kLineColors[Stage::lineLayerCount] = {Enums::Aqua, Enums::Pink, Enums::Purple,
                                                                  Enums::Yellow, Enums::Green};
// Blocks lie above the bands and the map, which share level 0.
constexpr int kBlockZ = 1;
constexpr int kLineZ = 0;
constexpr int kMapZ = 0;
constexpr float kHintStepDelay = 0.2f;
constexpr int kHintCellsPerHint = 5;
// Stage-creation run timings (engine clock).
constexpr float kCreationSetUpDelay = 0.3f;
// Counted from the set-up call. It is longer than the shape retry delay of 0.1 s, so a failed
// shape has its retry due before stepping would start.
constexpr float kCreationSteppingDelay = 0.3f;
constexpr float kCreationStepInterval = 0.1f;
constexpr float kCreationShapeRetryDelay = 0.1f;
constexpr float kCreationRetryDelay = 0.3f;
constexpr const char* kCreationStepKey = "createStep";
constexpr const char* kCreationRetryKey = "createRetry";
constexpr const char* kCreationSetUpKey = "createSetUp";
constexpr const char* kCreationStartKey = "createStart";

StageManager* model() { return StageManager::getInstance(); }

// Properties of the tile at point; empty for no tile or a tile without properties.
engine::ValueMap tileProperties(engine::TMXTiledMap* map, engine::TMXLayer* layer, const Vec2& point) {
    // A gid of 0 marks a cell without a tile.
    const uint32_t gid = layer->getTileGIDAt(point);
    if (gid == 0) return {};
    return map->getPropertiesForGID(gid);
}

// Leaves out untouched when the property is missing, so callers must look at the result before
// using the number.
bool propertyInt(const engine::ValueMap& props, const char* name, int& out) {
    auto it = props.find(name);
    if (it == props.end()) return false;
    out = it->second.asInt();
    return true;
}

}  // namespace

engine::RefPtr<Stage> Stage::create() { return engine::makeRef<Stage>(); }

// StageGenerator is a complete type here, which destroying generator_ requires.
Stage::~Stage() = default;

bool Stage::init() {
    if (!engine::Layer::init()) return false;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    auto listen = [this, events](const char* name, std::function<void(engine::EventCustom*)> fn) {
        auto listener = engine::EventListenerCustom::create(name, std::move(fn));
        events->addEventListenerWithSceneGraphPriority(listener.get(), this);
    };
    // A creation run hides its hole blocks through this event, so the listener is in place before
    // any board is built.
    listen(Common::noti_removeSpacePanelKey, [this](engine::EventCustom*) { removeSpacePanel(); });

    // Clears what the previous board left in the model before the new one is loaded into it.
    model()->initializeData();
    GameManager* game = GameManager::getInstance();
    // If the stage is not an old one, this is no creation run and the stage file cannot be read,
    // nothing is built. init still succeeds, with an empty board.
    if (model()->isOldStage()) {
        loadStage(game->stageNumber);
    } else if (game->isCreateStageMode) {
        loadNewStage(game->stageNumber);
    } else if (model()->loadStagetData()) {
        loadNewStage(game->stageNumber);
    }
    // Needs the blocks, so it follows the loading.
    setAnimationTopPanel();

    for (int i = 0; i < lineLayerCount; ++i) {
        auto layer = engine::Layer::create();
        layer->setPosition(0, 0);
        // Lets a fade on the layer carry through to the band segments inside it.
        layer->setCascadeOpacityEnabled(true);
        lineLayers[static_cast<size_t>(i)] = layer.get();
        addChild(layer.get(), kLineZ);
    }

    // Listened for only now that blocks and line layers exist; loading repaints by a direct call
    // to checkTileColor instead.
    listen(Common::noti_changeTileColorKey, [this](engine::EventCustom*) { checkTileColor(); });
    listen(Common::noti_reWrietConnectKey, [this](engine::EventCustom* e) {
        // The event carries the changed cell, of which only the colour is used: that colour's
        // whole band is drawn again.
        if (auto* cell = static_cast<Structs::BlockStructure*>(e->getUserData())) connectedBlock(cell->color);
    });
    return true;
}

engine::TMXTiledMap* Stage::getTiledMap() const { return tiledMap_.get(); }

void Stage::setTiledMap(engine::TMXTiledMap* map) { tiledMap_ = map; }

std::string Stage::getMapName(int stageNumber) {
    char name[64];
    // A mode word "X" and stage 12 give "X_12.tmx".
    std::snprintf(name, sizeof(name), "%s_%d.tmx",
                  StageManager::getModeWord(GameManager::getInstance()->difficultyMode).c_str(), stageNumber);
    return name;
}

std::string Stage::getNewMapName() {
    static const char* kNames[] = {"baseStage_5_5.tmx", "baseStage_5_6.tmx", "baseStage_5_7.tmx",
                                   "baseStage_6_7.tmx", "baseStage_6_8.tmx", "baseStage_7_9.tmx"};
    const int type = GameManager::getInstance()->stageSizeType;
    // A size type outside 0..5 falls back to the 5 by 6 map, the same one as type 1.
    return type >= 0 && type < 6 ? kNames[type] : "baseStage_5_6.tmx";
}

// ---------------------------------------------------------------- building

engine::TMXLayer* Stage::mapLayer(const std::string& mapName) {
    // Stored before loading so that later messages about this board can name the map.
    mapName_ = mapName;
    auto map = engine::TMXTiledMap::create(mapName);
    if (!map) {
        ENGINE_LOG("%s: the map cannot be loaded; the board stays empty", mapName.c_str());
        return nullptr;
    }
    engine::TMXLayer* layer = map->getLayer("map");
    if (!layer) {
        ENGINE_LOG("%s: no tile layer \"map\"; the board stays empty", mapName.c_str());
        return nullptr;
    }
    // The map joins the scene only once its "map" layer is found, so a failed load leaves no child
    // behind and tiledMap_ unchanged.
    addChild(map.get(), kMapZ);
    setTiledMap(map.get());
    return layer;
}

// Finds the smallest rectangle around the tiles that have properties and stores it in the model.
// With skipHoles, cells the stage file lists as holes do not widen it.
bool Stage::computeBounds(engine::TMXLayer* layer, bool skipHoles) {
    const engine::Size size = layer->getLayerSize();
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int x = 0; x < static_cast<int>(size.width); ++x) {
        for (int y = 0; y < static_cast<int>(size.height); ++y) {
            const Vec2 p(static_cast<float>(x), static_cast<float>(y));
            if (tileProperties(tiledMap_.get(), layer, p).empty()) continue;
            if (skipHoles && model()->isSpaceCoordinate(p)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Still at its starting value, so no cell counted. The board has already been abandoned when
    // this returns false, and the caller only needs to leave.
    if (minX == INT_MAX) {
        abandonBoard(mapName_, "no tile of layer \"map\" has properties");
        return false;
    }
    StageManager* m = model();
    m->boardOriginX = minX;
    // Both ends count: tiles in columns 1 to 5 give origin 1 and width 5 - 1 + 1 = 5.
    m->boardWidthCount = maxX - minX + 1;
    m->boardOriginY = minY;
    m->boardHeightCount = maxY - minY + 1;
    return true;
}

void Stage::loadStage(int stageNumber) {
    engine::TMXLayer* layer = mapLayer(getMapName(stageNumber));
    if (!layer || !computeBounds(layer, false)) return;
    // The bounds are in the model by now, and the block size is set before the first block is
    // made.
    model()->resetBlockSize(Enums::GameBoard);

    // createBlock has no result; it raises this flag, after which its remaining calls do nothing
    // and the test after the loop drops the board.
    handMadeBoardFailed_ = false;
    const engine::Size size = layer->getLayerSize();
    for (int x = 0; x < static_cast<int>(size.width); ++x)
        for (int y = 0; y < static_cast<int>(size.height); ++y)
            createBlock(layer, Vec2(static_cast<float>(x), static_cast<float>(y)));
    if (handMadeBoardFailed_) {
        abandonBoard(mapName_, "more than five start panels");
        return;
    }
    if (model()->allTiles.empty()) {
        abandonBoard(mapName_, "no tile of layer \"map\" has a \"colorType\"");
        return;
    }

    // Hints come last because marking a cell needs its block, and the target is looked up from the
    // start panels collected above. A map without this layer has no hints to mark.
    if (engine::TMXLayer* hints = tiledMap_->getLayer("Hint1")) {
        const engine::Size hintSize = hints->getLayerSize();
        for (int x = 0; x < static_cast<int>(hintSize.width); ++x)
            for (int y = 0; y < static_cast<int>(hintSize.height); ++y)
                createHintBlock(hints, Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
}

void Stage::createBlock(engine::TMXLayer* layer, const Vec2& point) {
    if (handMadeBoardFailed_) return;
    const engine::ValueMap props = tileProperties(tiledMap_.get(), layer, point);
    int d = 0;
    if (!propertyInt(props, "colorType", d)) return;  // not part of the board
    StageManager* m = model();
    Enums::ColorType color = Enums::Empty;
    if (d != Enums::Empty) {
        // The start panel is registered first, then getPanelColor gives the colour for it. Empty
        // in return means the five colours are used up.
        m->addBaseColorVec(d, point);
        color = m->getPanelColor();
        if (color == Enums::Empty) {
            handMadeBoardFailed_ = true;
            return;
        }
    }
    const Structs::BlockStructure cell = m->createBlockStructure(point, color);
    auto block = Block::create(cell);
    if (!block) {
        ENGINE_LOG("%s: cell (%d, %d) cannot be drawn", mapName_.c_str(), static_cast<int>(point.x),
                   static_cast<int>(point.y));
        return;
    }
    addChild(block.get(), kBlockZ);
    // Recorded only once the block exists, so the model lists no cell that cannot be seen. Start
    // panels go into their colour's path as well.
    m->addAllTile(cell);
    if (color != Enums::Empty) m->addColorTile(cell);
    // The block takes over from the map's own tile picture.
    layer->removeTileAt(point);
}

void Stage::loadNewStage(int stageNumber) {
    (void)stageNumber;  // the stage file was read by the model; the number only names it there
    StageManager* m = model();
    // Comes before the bounds are computed, since those leave out the holes and ask the model for
    // them.
    m->setCreateStageData();
    engine::TMXLayer* layer = mapLayer(getNewMapName());
    if (!layer) {
        // The stage file's data is already in the model and would otherwise stay there without
        // blocks.
        m->initializeData();  // no board for the stage file's paths
        return;
    }
    if (!computeBounds(layer, true)) return;
    m->resetBlockSize(Enums::GameBoard);
    reportedMissingColorType_ = false;
    const engine::Size size = layer->getLayerSize();
    for (int x = 0; x < static_cast<int>(size.width); ++x)
        for (int y = 0; y < static_cast<int>(size.height); ++y)
            createNewBlock(layer, Vec2(static_cast<float>(x), static_cast<float>(y)));

    // A creation run starts from an empty board, so there are no stage-file paths to check or
    // paint.
    if (GameManager::getInstance()->isCreateStageMode) {
        startStageCreation();
        return;
    }
    // Checked after all cells are made, because a path cell is looked up among them.
    if (!checkStageFileBoard(m->getStageFileName())) return;
    m->resetColor();
    checkTileColor();
}

void Stage::createNewBlock(engine::TMXLayer* layer, const Vec2& point) {
    const engine::ValueMap props = tileProperties(tiledMap_.get(), layer, point);
    if (props.empty()) return;
    StageManager* m = model();
    // A hole gets no block and loses its map tile, so neither picture shows there.
    if (m->isSpaceCoordinate(point)) {
        layer->removeTileAt(point);
        return;
    }
    if (props.find("colorType") == props.end() && !reportedMissingColorType_) {
        // The value is not used; the cell is made all the same.
        ENGINE_LOG("%s: tile (%d, %d) has properties but no \"colorType\"", mapName_.c_str(),
                   static_cast<int>(point.x), static_cast<int>(point.y));
        reportedMissingColorType_ = true;
    }
    // Cells start Empty here; a stage file's colours are painted afterwards, a creation run's as
    // the generator places them.
    const Structs::BlockStructure cell = m->createBlockStructure(point, Enums::Empty);
    auto block = Block::create(cell);
    if (!block) {
        ENGINE_LOG("%s: cell (%d, %d) cannot be drawn", mapName_.c_str(), static_cast<int>(point.x),
                   static_cast<int>(point.y));
        return;
    }
    addChild(block.get(), kBlockZ);
    m->addAllTile(cell);
    layer->removeTileAt(point);
}

// Guards against a stage file that does not fit its base map. Each answer cell must be a board
// cell, and no two non-empty colour paths may begin on the same cell. A failure abandons the board
// before returning false.
bool Stage::checkStageFileBoard(const std::string& fileName) {
    StageManager* m = model();
    for (const auto& path : m->answerPaths) {
        for (const auto& cell : path) {
            if (m->findTile(cell.point) >= 0) continue;
            char problem[160];
            std::snprintf(problem, sizeof(problem), "path cell (%d, %d) is not a cell of %s",
                          static_cast<int>(cell.point.x), static_cast<int>(cell.point.y), mapName_.c_str());
            abandonBoard(fileName, problem);
            return false;
        }
    }
    for (size_t a = 0; a < m->currentPaths.size(); ++a)
        for (size_t b = a + 1; b < m->currentPaths.size(); ++b)
            if (!m->currentPaths[a].empty() && !m->currentPaths[b].empty() &&
                m->currentPaths[a].front().point == m->currentPaths[b].front().point) {
                abandonBoard(fileName, "two colour groups start on the same cell");
                return false;
            }
    return true;
}

// After this there is no map, no block and no model data, so a loader must return at once; going
// on would use the null tiledMap_.
void Stage::abandonBoard(const std::string& fileName, const std::string& problem) {
    ENGINE_LOG("%s: %s; the board stays empty", fileName.c_str(), problem.c_str());
    // getAllBlocks returns a separate list, so removing children does not disturb the loop.
    for (Block* block : getAllBlocks()) block->removeFromParent();
    if (tiledMap_) {
        tiledMap_->removeFromParent();
        setTiledMap(nullptr);
    }
    model()->initializeData();
}

void Stage::startStageCreation() {
    GameManager* game = GameManager::getInstance();
    StageManager* m = model();
    spaceCount = game->useSpaceCount;
    // The rules run on the generator's own board, drawing from the game's random
    // numbers; the model mirrors that board for the blocks and bands.
    generator_ = std::make_unique<StageGenerator>(engine::Random::shared());
    // The generator takes the cells and size that the loading has just put into the model, so it
    // can start only after the blocks are made.
    generator_->allTiles = m->allTiles;
    generator_->boardWidthCount = m->boardWidthCount;
    generator_->boardHeightCount = m->boardHeightCount;
    generator_->useColorCount = game->useColorCount;
    generator_->useSpaceCount = spaceCount;
    // Runs for each cell the generator paints: the model takes the colour, then the event makes
    // the blocks reload it, in that order so they do not show the old one.
    generator_->stepCallback = [](const Vec2& point, Enums::ColorType color) {
        model()->setDesignedColor(point, color);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(Common::noti_changeTileColorKey);
    };
    // Timers rather than actions: a timer set from a timer starts counting the next frame,
    // so each wait is measured from the call that set it.
    scheduleOnce(
        [this](float) {
            setUpStageCreation();
            scheduleOnce(
                [this](float) {
                    if (creationOver_) return;  // the shape test failed; the retry is on its way
                    if (generator_->useColorCount == 1)
                        setNextOneColorPanel();
                    else
                        setNextMultiColorPanel();
                },
                kCreationSteppingDelay, kCreationStartKey);
        },
        kCreationSetUpDelay, kCreationSetUpKey);
}

// The order matters: holes first, then start panels on what is left, and the evaluation once both
// are known. The model must mirror the result before the blocks show their numbers.
void Stage::setUpStageCreation() {
    setSpacePanel();
    setColorBlock();
    generator_->calculatePanelEvaluate();
    model()->showGeneratorBoard(*generator_);
    showPanelEvaluate();
}

// ---------------------------------------------------------------- play

std::vector<Block*> Stage::getAllBlocks() const {
    std::vector<Block*> blocks;
    enumerateChildren(Common::tileName, [&blocks](engine::Node* n) {
        if (auto* b = dynamic_cast<Block*>(n)) blocks.push_back(b);
        // Returning false keeps the search going, so all matching children are collected.
        return false;
    });
    return blocks;
}

// Gives a list because a point can have more than one block: in a creation run a start panel lies
// over the empty block of the same cell.
std::vector<Block*> Stage::getBlocks(const Vec2& point) const {
    std::vector<Block*> blocks;
    for (Block* b : getAllBlocks())
        if (b->cell.point == point) blocks.push_back(b);
    return blocks;
}

int Stage::lineLayerIndex(int color) {
    for (int i = 0; i < lineLayerCount; ++i)
        if (kLineColors[i] == color) return i;
    // Covers Empty and any other colour without a band; getLineLayer turns it into null.
    return -1;
}

engine::Layer* Stage::getLineLayer(Enums::ColorType color) const {
    const int i = lineLayerIndex(color);
    return i < 0 ? nullptr : lineLayers[static_cast<size_t>(i)];
}

void Stage::checkTouchPaner(const Vec2& position) {
    // Points first: the handler may clear the board, which must end this touch.
    std::vector<Vec2> touched;
    for (Block* b : getAllBlocks())
        if (b->isTouchBlock(position)) touched.push_back(b->cell.point);
    for (const Vec2& p : touched) {
        // Tested again for each point, since placing the previous one may have finished the board
        // or removed the callback.
        if (boardCleared_ || !placeCallback) return;
        placeCallback(p);
    }
}

void Stage::setSelectedPaner(const Vec2& point) {
    for (Block* b : getBlocks(point)) b->reloadData();
}

void Stage::checkTileColor() {
    for (Block* b : getAllBlocks()) b->reloadData();
}

// Redraws the band from nothing each time, which also handles a path that has become shorter. A
// path of five cells gives four segments.
void Stage::connectedBlock(Enums::ColorType color) {
    engine::Layer* layer = getLineLayer(color);
    if (!layer) return;
    layer->removeAllChildrenWithCleanup(true);
    const StageManager::Path& path = model()->getPath(color);
    // The old band is already gone here, so a path cut back to its start shows none.
    if (path.size() < 2) return;
    StageManager* m = model();
    // A radius of half the block height makes the band as thick as a block is high.
    const float radius = m->getBlockSize().height / 2;
    const engine::Color4F band = StageManager::getColor4F(color);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto segment = engine::DrawNode::create(2.f);
        segment->drawSegment(m->getPanelPoint(path[i].point, Enums::GameBoard),
                             m->getPanelPoint(path[i + 1].point, Enums::GameBoard), radius, band);
        layer->addChild(segment.get());
    }
}

void Stage::setAnimationTopPanel() {
    for (Block* b : getAllBlocks()) b->checkIsTopPanel();
}

void Stage::actionClearAnimation() {
    // Ends touch handling in checkTouchPaner from now on.
    boardCleared_ = true;
    for (engine::Layer*& layer : lineLayers) {
        if (!layer) continue;
        setFadeOutAnimation(layer);
        // With the pointer cleared, a late redraw for this colour finds no layer and does nothing.
        layer = nullptr;  // it removes itself after the fade
    }
    // Waits as long as the bands take to fade, so the blocks start their own animation when the
    // bands are gone.
    runAction(engine::Sequence::create(engine::DelayTime::create(Common::clearAnimationWaitingTime),
                                       engine::CallFunc::create([this] {
                                           for (Block* b : getAllBlocks()) b->actionClearBlockAnimation();
                                       })));
}

void Stage::setFadeOutAnimation(engine::Layer* layer) {
    layer->setCascadeOpacityEnabled(true);
    layer->runAction(engine::Sequence::create(engine::FadeOut::create(Common::clearAnimationWaitingTime),
                                              engine::RemoveSelf::create()));
}

// ---------------------------------------------------------------- hints

void Stage::createHintBlock(engine::TMXLayer* layer, const Vec2& point) {
    const engine::ValueMap props = tileProperties(tiledMap_.get(), layer, point);
    if (props.empty()) return;
    int group = 0;
    // Marks the blocks at this point with the hint type and the start cell of group g. The hint
    // picture is made once even if both properties are set; in that case the second call's target
    // and type remain.
    auto mark = [this, &point](int g, Enums::HintType type) {
        for (Block* b : getBlocks(point)) {
            if (!b->hintImage) b->setHintTile();
            b->hintTarget = model()->getBaseVec(g);
            b->hintType = type;
        }
    };
    if (propertyInt(props, "hintType1", group)) mark(group, Enums::FirstHint);
    if (propertyInt(props, "hintType2", group)) mark(group, Enums::SecondHint);
    layer->removeTileAt(point);
}

void Stage::showHint(Enums::HintType type) {
    StageManager* m = model();
    if (m->isOldStage()) {
        // Hand-made stages have their hint types on the blocks already, so each block decides for
        // itself whether it is meant.
        for (Block* b : getAllBlocks()) b->showHintTile(type);
        return;
    }
    const int slot = StageManager::getColorNumber(m->longestColor);
    // Slot 0 and numbers past the end have no answer path, for instance when no longest colour is
    // known.
    if (slot <= 0 || slot >= StageManager::colorSlotCount) return;
    const StageManager::Path& answer = m->answerPaths[static_cast<size_t>(slot)];
    // The first hint shows cells 2..6 of the longest solution path, the second 7..11.
    const size_t first = type == Enums::FirstHint ? 1 : 1 + kHintCellsPerHint;
    // Stops early on a short path: with nine cells the second hint shows only indexes 6, 7 and 8.
    // The five cells appear 0.2 s apart, at 0 to 0.8 s.
    for (size_t n = 0; n < static_cast<size_t>(kHintCellsPerHint) && first + n < answer.size(); ++n)
        for (Block* b : getBlocks(answer[first + n].point))
            b->showHintNewStage(m->longestColor, kHintStepDelay * static_cast<float>(n));
}

void Stage::showAllHintNewStage() {
    StageManager* m = model();
    if (m->isOldStage()) return;
    for (Enums::ColorType c : m->colorOrder) {
        const int slot = StageManager::getColorNumber(c);
        if (slot <= 0 || slot >= StageManager::colorSlotCount) continue;
        const StageManager::Path& answer = m->answerPaths[static_cast<size_t>(slot)];
        // Unlike showHint this includes the start cell and runs to the end of the path. The delay
        // restarts for each colour, so all colours grow side by side.
        for (size_t k = 0; k < answer.size(); ++k)
            for (Block* b : getBlocks(answer[k].point)) b->showHintNewStage(c, kHintStepDelay * static_cast<float>(k));
    }
}

// ---------------------------------------------------------------- stage generator

void Stage::removeSpacePanel() {
    const auto& holes = model()->createSpaceCells;
    // The blocks are hidden, not removed, so they remain children and getAllBlocks still returns
    // them.
    for (Block* b : getAllBlocks())
        if (std::find(holes.begin(), holes.end(), b->cell.point) != holes.end()) b->setVisible(false);
}

void Stage::setSpacePanel() {
    StageManager* m = model();
    const bool shapeOk = generator_->setSpacePanel();
    // The blocks of the holes hide while the model still has their cells.
    m->createSpaceCells = generator_->createSpaceCells;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(Common::noti_removeSpacePanelKey);
    // Done after the event, as this replaces the model's cells with the generator's board.
    m->showGeneratorBoard(*generator_);
    // The start panels are still placed; the retry replaces the screen before any step.
    if (!shapeOk) retryCreation(kCreationShapeRetryDelay);
}

void Stage::setColorBlock() {
    for (int i = 0; i < generator_->useColorCount; ++i) {
        // placeStartPanel also records the panel on the generator's board, so it is called even if
        // no block can be made for it.
        const Structs::BlockStructure cell = generator_->placeStartPanel();
        if (auto block = Block::create(cell)) addChild(block.get(), kBlockZ);  // over the empty block
    }
    model()->showGeneratorBoard(*generator_);
}

void Stage::showPanelEvaluate() {
    for (Block* b : getAllBlocks()) b->showPanelEvaluate();
}

void Stage::setNextOneColorPanel() {
    // One-colour and multi-colour runs use the same timer key, so stopCreationStepping ends
    // either, and both lead to runCreationPass.
    schedule([this](float dt) { setNewOneColorPanel(dt); }, kCreationStepInterval, kCreationStepKey);
}

void Stage::setNextMultiColorPanel() {
    schedule([this](float dt) { setNewMultiColorPanel(dt); }, kCreationStepInterval, kCreationStepKey);
}

void Stage::setNewOneColorPanel(float /*dt*/) { runCreationPass(); }

void Stage::setNewMultiColorPanel(float /*dt*/) { runCreationPass(); }

void Stage::runCreationPass() {
    // A retry or a finished stage may already be decided when the timer fires once more.
    if (creationOver_) return;
    const StageGenerator::Pass pass = generator_->stepPass();  // each step shows as it is made
    // The step callback passes on single colours only; this brings the whole board across after
    // the pass, before the numbers are shown again.
    model()->showGeneratorBoard(*generator_);
    switch (pass) {
        case StageGenerator::Pass::Finished: finishCreation(); break;
        case StageGenerator::Pass::Failed: failedCreateStage(); break;
        case StageGenerator::Pass::Going: showPanelEvaluate(); break;
    }
}

void Stage::failedCreateStage() {
    // The repeating timer must stop first, since the retry comes 0.3 s later and a step is due
    // every 0.1 s.
    stopCreationStepping();
    retryCreation(kCreationRetryDelay);
}

void Stage::stopCreationStepping() { unschedule(kCreationStepKey); }

void Stage::retryCreation(float delay) {
    // Set at once rather than in the timer, so no pass runs during the wait. Replacing the board
    // is left to the callback.
    creationOver_ = true;
    scheduleOnce(
        [this](float) {
            if (retryCreateCallback) retryCreateCallback();
        },
        delay, kCreationRetryKey);
}

void Stage::finishCreation() {
    StageManager* m = model();
    // The callback's owner logs why it sends a board back.
    if (m->stageAcceptCallback &&
        !m->stageAcceptCallback(StageGenerator::stagePlist(m->currentPaths, m->createSpaceCells))) {
        // A refused board is treated like a failed pass: stepping stops, nothing is written and a
        // retry follows. Without an accept callback each finished board is taken.
        failedCreateStage();
        return;
    }
    creationOver_ = true;
    stopCreationStepping();
    // Written before createdCallback, so the stage is already saved when the owner hears of it.
    model()->writePlist();
    if (createdCallback) createdCallback();
}
