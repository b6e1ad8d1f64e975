#pragma once
// The self-playing board behind the title screen's buttons: a 6 x 5 board at half
// opacity fills cell by cell in one colour along one of nine fixed routes, plays the
// clear animation and ends the run; the owner's finished call-back starts the next one.
// It borrows the board model's position arithmetic (title bounds) but never its cells.
#include <array>
#include <functional>
#include <vector>

#include "Enums.h"
#include "Structs.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class TItleBlock;

class TitleStage : public engine::Layer {
public:
    static constexpr const char* mapFileName = "titleStatge.tmx";
    static constexpr int routeCount = 9;
    static constexpr int routeLength = 30;
    static constexpr float fadeInSeconds = 0.5f;
    static constexpr float waitSeconds = 1.0f;
    static constexpr float stepSeconds = 0.2f;
    static constexpr float endSeconds = 2.0f;
    static constexpr uint8_t boardOpacity = 127;
    // The nine routes as column digit * 10 + row digit, start panel (5, 4) first.
    static const std::array<std::array<int, routeLength>, routeCount> routes;

    static engine::RefPtr<TitleStage> create();
    bool init() override;
    const char* getDescription() const override { return "TitleStage"; }
    ~TitleStage() override;

    virtual engine::TMXTiledMap* getTiledMap() const;
    virtual void setTiledMap(engine::TMXTiledMap* map);

    // Starts a run: new colour, new route, fresh cells, fade in, then a step every 0.2 s.
    void createObject();
    // Picks the route of the run.
    void addRouteVec();
    // Loads the demo map and creates the cells.
    void loadTitleStage();
    void createBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    // One fill step.
    void setNextBlock(float dt);
    void actionClearAnimation();
    // Ends the run 2 s later: everything goes, then the finished call-back.
    void removeObject();

    std::vector<TItleBlock*> getBlocks(const engine::Vec2& point) const;

    Enums::ColorType demoColor = Enums::Aqua;
    int routeNumber = 0;  // 1..9
    std::vector<engine::Vec2> route;
    std::vector<Structs::BlockStructure> allCells;
    std::vector<Structs::BlockStructure> filledCells;
    std::function<void()> finishedCallback;

private:
    void endRun();
    engine::RefPtr<engine::TMXTiledMap> tiledMap_;
};
