#pragma once
// The field of the sweeping-launcher game: builds the stage's tiles and items, sinks
// them a little every frame once the first shot is fired (unless a freeze runs), warns
// when the lowest tile nears the game-over line, and ends the game when one reaches it.
#include <functional>
#include <vector>

#include "TrialKurvoCommon.h"
#include "engine/scene/Layer.h"

class KurvoTileLayer : public engine::Layer {
public:
    static engine::RefPtr<KurvoTileLayer> create();
    // Builds the field from a given cell list instead of the next stage file.
    static engine::RefPtr<KurvoTileLayer> createWithTiles(const std::vector<TrialKurvoTileStructure>& tiles);
    bool init() override;
    bool init(const std::vector<TrialKurvoTileStructure>& tiles);
    const char* getDescription() const override { return "KurvoTileLayer"; }

    void createTile();
    // First shot: the tiles start sinking.
    void moveStart();
    // Hits left in the field.
    int getAllBlockCount() const;
    void gameOverFunction();
    void finished();
    // One frame of the descent.
    void moveStep();

    std::vector<TrialKurvoTileStructure> tileList;
    bool isMoveEnable = true;
    bool isWarning = false;
    std::function<void(bool)> warningCallback;
    std::function<void()> finishedCallback;
};
