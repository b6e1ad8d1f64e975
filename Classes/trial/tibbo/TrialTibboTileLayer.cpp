/*
 * Feeds stage rows onto the board and moves the board down. rowCursor names the stage row to show
 * next and falls by one with each createTile(), so stage rows enter from y = 1 downwards through 0
 * and -1. A turn calls downAllBlock(), which adds the top row, slides all tiles and rings and then
 * reports through movedDownCallback. A tile reaching the bottom row calls gameOverFunction(),
 * which reports through finishedCallback.
 */
#include "tibbo/TrialTibboTileLayer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "tibbo/TibboEnums.h"
#include "tibbo/TrialTibboItem.h"
#include "tibbo/TrialTibboManager.h"
#include "tibbo/TrialTibboTileBlock.h"

engine::RefPtr<TrialTibboTileLayer> TrialTibboTileLayer::create() { return engine::makeRef<TrialTibboTileLayer>(); }

engine::RefPtr<TrialTibboTileLayer> TrialTibboTileLayer::createWithStage(const std::vector<TibboTileStructure>& stage) {
    return engine::makeRef<TrialTibboTileLayer>(stage);
}

bool TrialTibboTileLayer::init() { return init(TrialTibboManager::getInstance()->loadStagetData()); }

bool TrialTibboTileLayer::init(const std::vector<TibboTileStructure>& stage) {
    if (!engine::Layer::init()) return false;
    stageData = stage;
    setPosition(0, 0);
    rowCursor = 1;
    // Stage row 1 starts in board row 1, which leaves row 0 free for the row that the first
    // downAllBlock() adds.
    createTile(1);
    return true;
}

void TrialTibboTileLayer::createTile(int row) {
    for (const TibboTileStructure& entry : stageData) {
        // The stage row only selects the entry; the board row comes from the argument. After the
        // first turn's createTile(0), entries with y = 0 sit in row 0 and then slide to row 1.
        if (static_cast<int>(entry.point.y) != rowCursor) continue;
        const engine::Vec2 cell(entry.point.x, static_cast<float>(row));
        if (entry.tileType == TibboTileTypeTile) {
            TibboTileStructure s;
            s.tileType = TibboTileTypeTile;
            s.count = entry.count;
            s.colorType = TibboColorAqua;
            s.point = cell;
            auto tile = TrialTibboTileBlock::create(s);
            if (!tile) continue;
            tile->gameOverCallback = [this] { gameOverFunction(); };
            addChild(tile.get());
        } else if (entry.tileType == TibboTileTypeRing) {
            auto ring = TrialTibboItem::create(cell);
            if (ring) addChild(ring.get());
        }
    }
    // The cursor moves even when nothing matched, so an empty stage row still takes up one turn.
    rowCursor -= 1;
}

void TrialTibboTileLayer::downAllBlock() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    createTile(0);
    // The new row stands at the top for 0.2 s before the slide. The second wait is 0.3 + 0.1 = 0.4
    // s, longer than the slide, so the callback finds everything in place.
    runAction(engine::Sequence::create(
                  engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                      TrialTibboManager* mm = TrialTibboManager::getInstance();
                      // Copy: a tile entering the bottom row may end the game and change the children.
                      const auto children = getChildren();
                      for (const auto& child : children) {
                          // The object name is what justifies the cast, so a child of another type
                          // must not carry either name.
                          if (child->getName() == mm->tileObjectName)
                              static_cast<TrialTibboTileBlock*>(child.get())->moveDown();
                          else if (child->getName() == mm->itemObjectName)
                              static_cast<TrialTibboItem*>(child.get())->moveDown();
                      }
                  }),
                  engine::DelayTime::create(m->tileDownDuration + 0.1f), engine::CallFunc::create([this] {
                      if (movedDownCallback) movedDownCallback();
                  }),
                  nullptr)
                  .get());
}

int TrialTibboTileLayer::getAllBlockCount() const {
    const std::string& tileName = TrialTibboManager::getInstance()->tileObjectName;
    int total = 0;
    for (const auto& child : getChildren())
        if (child->getName() == tileName) total += static_cast<TrialTibboTileBlock*>(child.get())->tileStructure.count;
    // Shown rows lie above the cursor and are counted as children, so nothing counts twice. After
    // init() the cursor is 0: row 1 is on the board, rows 0 and below come from the stage data.
    for (const TibboTileStructure& entry : stageData)
        if (static_cast<int>(entry.point.y) <= rowCursor) total += entry.count;
    return total;
}

void TrialTibboTileLayer::gameOverFunction() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Several tiles can enter the bottom row in one step; the flag lets only the first start the
    // ending. It lives in the manager and is cleared by initializeData().
    if (m->isGameOver) return;
    m->isGameOver = true;
    // 0.4 s outlasts the 0.3 s slide, so the tile is seen arriving before the end is reported.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([this] {
                                           if (finishedCallback) finishedCallback();
                                       }),
                                       nullptr)
                  .get());
}
