#pragma once
// A running physics screen on the virtual clock with the two ball games' bodies
// (ball, tile, item/ring, walls) and a recorder of contact-begin calls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"

namespace physics_test {

constexpr uint32_t BALL = 1, TILE = 2, ITEM = 4, WALL = 8;

struct Seen {
    engine::Node* a;
    engine::Node* b;
    engine::Vec2 normal;  // from A to B
    // Normal from `from` towards the other node of the pair.
    engine::Vec2 from(const engine::Node* n) const { return n == a ? normal : -normal; }
    bool involves(const engine::Node* n) const { return n == a || n == b; }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::PhysicsScene::createWithPhysics();
        ASSERT_TRUE(scene);
        engine::Director::getInstance()->runWithScene(scene.get());
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        world->setContactBeginCallback([this](engine::PhysicsContact& c) {
            seen.push_back({c.getNodeA(), c.getNodeB(), c.getNormal()});
            return true;
        });
    }
    void TearDown() override {
        seen.clear();
        scene.reset();
        engine::Director::destroyInstance();
    }

    // A ball as both games make it: circle of radius 15, massless, dynamic,
    // reporting tiles, items and walls.
    engine::Node* addBall(engine::Vec2 at, engine::Node* parent = nullptr) {
        auto n = engine::Node::create();
        n->setContentSize(engine::Size(30, 30));
        n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        auto body = engine::PhysicsBody::createCircle(15.f, engine::PhysicsMaterial(0, 0, 0));
        body->setCategoryBitmask(BALL);
        body->setCollisionBitmask(TILE | ITEM | WALL);
        body->setContactTestBitmask(TILE | ITEM | WALL);
        body->setRotationEnable(false);
        n->setPhysicsBody(body.get());
        n->setPosition(at);
        (parent ? parent : scene.get())->addChild(n.get());
        return n.get();
    }
    // A tile: 120-point image drawn at 0.9 with a 108 x 108 static box.
    engine::Node* addTile(engine::Vec2 at, engine::Node* parent = nullptr) {
        auto n = engine::Node::create();
        n->setContentSize(engine::Size(120, 120));
        n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        n->setScale(0.9f);
        auto body = engine::PhysicsBody::createBox(engine::Size(108, 108), engine::PhysicsMaterial(1, 1, 1));
        body->setDynamic(false);
        body->setCategoryBitmask(TILE);
        body->setCollisionBitmask(BALL);
        body->setContactTestBitmask(BALL);
        body->setRotationEnable(false);
        n->setPhysicsBody(body.get());
        n->setPosition(at);
        (parent ? parent : scene.get())->addChild(n.get());
        return n.get();
    }
    // An item (radius 27) or a ring (radius 42): static circle.
    engine::Node* addItem(engine::Vec2 at, float radius) {
        auto n = engine::Node::create();
        n->setContentSize(engine::Size(108, 108));
        n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        auto body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0, 0, 0));
        body->setDynamic(false);
        body->setCategoryBitmask(ITEM);
        body->setCollisionBitmask(BALL);
        body->setContactTestBitmask(BALL);
        n->setPhysicsBody(body.get());
        n->setPosition(at);
        scene->addChild(n.get());
        return n.get();
    }
    // Walls around a field centred on `centre`.
    engine::Node* addWalls(engine::Vec2 centre, engine::Size size) {
        auto n = engine::Node::create();
        n->setPosition(centre);
        auto body = engine::PhysicsBody::createEdgeBox(size);
        body->setDynamic(false);
        body->setCategoryBitmask(WALL);
        body->setContactTestBitmask(BALL);
        n->setPhysicsBody(body.get());
        scene->addChild(n.get());
        return n.get();
    }

    // Moves `n` by `delta` per frame until a contact involving it is seen or
    // `frames` have passed; returns the frames used (frames + 1 when none came).
    int moveUntilContact(engine::Node* n, engine::Vec2 delta, int frames) {
        for (int i = 1; i <= frames; ++i) {
            n->setPosition(n->getPosition() + delta);
            driver.step();
            for (const Seen& s : seen)
                if (s.involves(n)) return i;
        }
        return frames + 1;
    }
    size_t contactsOf(const engine::Node* n) const {
        size_t k = 0;
        for (const Seen& s : seen) k += s.involves(n) ? 1 : 0;
        return k;
    }

    engine::RefPtr<engine::PhysicsScene> scene;
    engine::PhysicsWorld* world = nullptr;
    engine::HeadlessDriver driver;
    std::vector<Seen> seen;
};

}  // namespace physics_test
