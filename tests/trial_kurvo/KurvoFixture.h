/*
 * Runs a real kurvo game inside a test. SetUp makes a temporary folder the first search path, the
 * test writes a stage plist into it, and startGame then builds the scene and steps the driver
 * once, so a stage has to be written before that call. The list helpers pick live nodes out of the
 * game by their dynamic type, and addBall puts a ball in flight without a tap. The count of
 * finished calls lasts for the whole test and adds up over several games.
 */
#pragma once
// A physics screen holding one sweeping-launcher game on the virtual clock, with
// stage files written by the test ahead of the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/GameTestEnvironment.h"
#include "AppDelegate.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "kurvo/KurvoBall.h"
#include "kurvo/KurvoBallLayer.h"
#include "kurvo/KurvoItem.h"
#include "kurvo/KurvoTileBlock.h"
#include "kurvo/KurvoTileLayer.h"
#include "kurvo/TrialKurvoLayer.h"
#include "kurvo/TrialKurvoManager.h"

namespace kurvo_test {

// One stage entry: column from the left, row from the top, hits needed, and kind. The tests give
// plain tiles kind 0, and give items a non-zero kind with a count of 0.
struct Cell {
    int x, y, count, tileType;
};

class KurvoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("kurvo");
        stageDir = dir + "/stages";
        std::filesystem::create_directories(stageDir);
        // The stage folder goes in first, so a written file wins over a shipped one of the same
        // name while other files are still found further on.
        std::vector<std::string> paths{stageDir};
        for (const auto& p : AppDelegate::searchPaths()) paths.push_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::AnimationPackManager::getInstance()->registerPack("effect_anime.ssbp");
    }
    void TearDown() override {
        // The pack manager is a singleton, so it is dropped here and the next SetUp registers its
        // pack afresh.
        engine::AnimationPackManager::destroyInstance();
        testsupport::GameTestEnvironment::tearDown(dir);
    }

    // Writes stage n of the cycle as the given cells (entries numbered from 1).
    void writeStage(int n, const std::vector<Cell>& cells) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>allBlockCount</key><integer>" + std::to_string(cells.size()) + "</integer>";
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            xml += "<key>block_" + std::to_string(i + 1) + "</key><dict><key>x</key><integer>" + std::to_string(c.x) +
                   "</integer><key>y</key><integer>" + std::to_string(c.y) + "</integer><key>count</key><integer>" +
                   std::to_string(c.count) + "</integer><key>tileType</key><integer>" + std::to_string(c.tileType) +
                   "</integer></dict>";
        }
        xml += "</dict></plist>\n";
        writeFile("Kurvo_stage_1_" + std::to_string(n) + ".plist", xml);
    }
    void writeFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the cache is purged. The purge matters when a test writes the same stage name several
        // times.
        std::ofstream(stageDir + "/" + name) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // The next game plays stage n.
    static void playStageNext(int n) { TrialKurvoManager::getInstance()->stageNumber = n == 1 ? 10 : n - 1; }

    // A game of stage n in a physics screen, running.
    TrialKurvoLayer* startGame(int n) {
        // The game moves on by one from the stored number and wraps after 10, so stage 2 needs 1
        // stored and stage 1 needs 10.
        playStageNext(n);
        auto scene = engine::PhysicsScene::createWithPhysics();
        auto layer = TrialKurvoLayer::create();
        EXPECT_TRUE(layer);
        layer->finishedCallback = [this] { ++finishedCalls; };
        scene->addChild(layer.get(), 1, TrialKurvoLayer::layerTag);
        engine::Director::getInstance()->runWithScene(scene.get());
        driver.step();
        // The running scene keeps the layer alive, so this pointer is good only until another
        // scene replaces it.
        return layer.get();
    }

    // Tiles come in child order, and tests index them by their place in the written stage. The
    // pointers are not owning, so fetch the list again once tiles may have been removed.
    static std::vector<KurvoTileBlock*> tilesOf(TrialKurvoLayer* layer) {
        std::vector<KurvoTileBlock*> out;
        for (const auto& c : layer->tileLayer->getChildren())
            if (auto* t = dynamic_cast<KurvoTileBlock*>(c.get())) out.push_back(t);
        return out;
    }
    static std::vector<KurvoItem*> itemsOf(TrialKurvoLayer* layer) {
        std::vector<KurvoItem*> out;
        for (const auto& c : layer->tileLayer->getChildren())
            if (auto* t = dynamic_cast<KurvoItem*>(c.get())) out.push_back(t);
        return out;
    }
    static std::vector<KurvoBall*> ballsOf(TrialKurvoLayer* layer) {
        std::vector<KurvoBall*> out;
        for (const auto& c : layer->ballLayer->getChildren())
            if (auto* b = dynamic_cast<KurvoBall*>(c.get())) out.push_back(b);
        return out;
    }
    // A ball placed by hand, flying with `velocity` (points per frame).
    static KurvoBall* addBall(TrialKurvoLayer* layer, const engine::Vec2& at, const engine::Vec2& velocity,
                              int type = TrialKurvoBallNormal) {
        // The velocity is set after creation, so it replaces whatever the angle of 0 gave. The
        // ball is not taken from the manager's count, yet a normal one still adds to it on coming
        // back.
        auto ball = KurvoBall::create(0.f, type);
        ball->setPosition(at);
        ball->velocity = velocity;
        layer->ballLayer->addChild(ball.get());
        return ball.get();
    }

    std::string dir, stageDir;
    engine::HeadlessDriver driver;
    int finishedCalls = 0;
};

}  // namespace kurvo_test
