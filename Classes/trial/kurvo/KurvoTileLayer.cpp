/*
 * Fills the field from a list of cells and sinks the layer as a whole, so tiles and items keep
 * their places relative to one another. moveStart arms the tiles and schedules moveStep, which
 * lowers the layer and switches the warning on or off. A tile that passes the line calls back into
 * gameOverFunction, which sets the manager's isGameOver flag and reports the end after a short
 * delay.
 */
#include "KurvoTileLayer.h"

#include "KurvoItem.h"
#include "KurvoTileBlock.h"
#include "TrialKurvoManager.h"

namespace {
const char* const kMoveKey = "kurvoTileMove";
const char* const kGameOverKey = "kurvoGameOver";
}  // namespace

engine::RefPtr<KurvoTileLayer> KurvoTileLayer::create() { return engine::makeRef<KurvoTileLayer>(); }

engine::RefPtr<KurvoTileLayer> KurvoTileLayer::createWithTiles(const std::vector<TrialKurvoTileStructure>& tiles) {
    return engine::makeRef<KurvoTileLayer>(tiles);
}

bool KurvoTileLayer::init() { return init(TrialKurvoManager::getInstance()->loadStagetData()); }

bool KurvoTileLayer::init(const std::vector<TrialKurvoTileStructure>& tiles) {
    if (!engine::Layer::init()) return false;
    tileList = tiles;
    setPosition(0, 0);
    createTile();
    return true;
}

void KurvoTileLayer::createTile() {
    for (const TrialKurvoTileStructure& cell : tileList) {
        if (cell.tileType == TrialKurvoEmpty) continue;
        if (cell.tileType == TrialKurvoTile) {
            TrialKurvoTileStructure s;
            s.tileType = TrialKurvoTile;
            s.count = cell.count;
            // Just a starting value: the tile derives its real colour from the count when it picks
            // its picture.
            s.colorType = TrialKurvoAqua;
            s.point = cell.point;
            auto tile = KurvoTileBlock::create(s);
            if (!tile) continue;
            tile->gameOverCallback = [this] { gameOverFunction(); };
            // Types other than empty and tile become items, including one without an icon, which
            // then shows no animation.
            addChild(tile.get());
        } else {
            auto item = KurvoItem::create(cell.point, cell.tileType);
            if (item) addChild(item.get());
        }
    }
}

void KurvoTileLayer::moveStart() {
    // Reaches the tiles present now; one added later stays unarmed until moveStart runs again.
    for (const auto& child : getChildren())
        if (auto* tile = dynamic_cast<KurvoTileBlock*>(child.get())) tile->isMoving = true;
    schedule([this](float) { moveStep(); }, kMoveKey);
}

void KurvoTileLayer::moveStep() {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // During a freeze the warning check is skipped too, so a warning already showing stays on.
    if (manager->isGameOver || manager->isFinished || !isMoveEnable) return;
    setPositionY(getPositionY() - TrialKurvoCommon::tileMoveSpeed);
    // Starts far above the field. With no tiles left it stays at 100000, which counts as not near
    // and ends a running warning.
    float lowest = 100000.f;
    enumerateChildren(TrialKurvoCommon::TileObjectName, [&](engine::Node* tile) {
        const float y = convertToWorldSpace(tile->getPosition()).y;
        if (y < lowest) lowest = y;
        return false;
    });
    // With the line at 300, the warning starts once the lowest tile is at 500 or below. isWarning
    // limits the callback to changes, and clearing the lowest tiles can end the warning again.
    const bool near = lowest <= manager->gameOverPointY + 200.f;
    if (near && !isWarning) {
        isWarning = true;
        if (warningCallback) warningCallback(true);
    } else if (!near && isWarning) {
        isWarning = false;
        if (warningCallback) warningCallback(false);
    }
}

int KurvoTileLayer::getAllBlockCount() const {
    int total = 0;
    // Items have another name and are not counted. A tile that is shrinking away is still found
    // but adds 0.
    enumerateChildren(TrialKurvoCommon::TileObjectName, [&](engine::Node* node) {
        if (auto* tile = dynamic_cast<KurvoTileBlock*>(node)) total += tile->tileStructure.count;
        return false;
    });
    return total;
}

void KurvoTileLayer::gameOverFunction() {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // A whole row can pass the line in the same frame; the first tile ends the game and later
    // calls stop here.
    if (manager->isGameOver) return;
    for (const auto& child : getChildren())
        if (auto* tile = dynamic_cast<KurvoTileBlock*>(child.get())) tile->isMoving = false;
    // Set before the delay, so balls, items and the descent stand still for the 0.4 s until the
    // end is reported.
    manager->isGameOver = true;
    scheduleOnce([this](float) { finished(); }, 0.4f, kGameOverKey);
}

void KurvoTileLayer::finished() {
    if (finishedCallback) finishedCallback();
}
