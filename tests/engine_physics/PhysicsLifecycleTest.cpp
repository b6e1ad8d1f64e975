#include <cmath>

#include "PhysicsFixture.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace physics_test;

using Removal = PhysicsFixture;

// Two balls reach one tile in the same step; the first contact removes the tile
// the way the games do (body out of the world, node removed and released).
TEST_F(Removal, RemovingTheTileInsideTheCallbackSkipsItsLaterContacts) {
    struct Case {
        const char* name;
        bool removeBody;
        bool removeNode;
    };
    const Case cases[] = {
        {"body leaves the world", true, false},
        {"node removed and destroyed", false, true},
        {"both", true, true},
    };
    for (const Case& k : cases) {
        Node* tile = addTile({320, 600});
        addBall({320 - 60, 600});
        addBall({320 + 60, 600});
        int calls = 0;
        world->setContactBeginCallback([&](PhysicsContact& c) {
            ++calls;
            Node* t = c.getNodeA() == tile ? c.getNodeA() : c.getNodeB();
            EXPECT_EQ(t, tile) << k.name;
            if (k.removeBody) t->getPhysicsBody()->removeFromWorld();
            if (k.removeNode) t->removeFromParent();
            return true;
        });
        driver.step();
        EXPECT_EQ(calls, 1) << k.name;
        EXPECT_EQ(world->getBodyCount(), 2u) << k.name;  // the balls
        driver.step();
        EXPECT_EQ(calls, 1) << k.name;
        scene->removeAllChildren();
        driver.step();
        EXPECT_EQ(world->getBodyCount(), 0u) << k.name;
    }
}

TEST_F(Removal, BallDestroyedOrDetachedInsideTheCallback) {
    Node* ball = addBall({320, 600});
    addTile({320 - 60, 600});
    addTile({320 + 60, 600});
    int calls = 0;
    world->setContactBeginCallback([&](PhysicsContact& c) {
        ++calls;
        Node* b = c.getNodeA() == ball ? c.getNodeA() : c.getNodeB();
        EXPECT_EQ(b, ball);
        b->setPhysicsBody(nullptr);  // body gone from under the world mid-dispatch
        b->removeFromParent();
        return true;
    });
    driver.step();
    EXPECT_EQ(calls, 1);
    driver.step();
    EXPECT_EQ(world->getBodyCount(), 2u);
}

TEST_F(Removal, AReEnabledBodyRejoinsAndReportsAgain) {
    Node* tile = addTile({320, 600});
    addBall({320 - 60, 600});
    driver.step();
    ASSERT_EQ(contactsOf(tile), 1u);
    tile->getPhysicsBody()->removeFromWorld();
    driver.step();
    driver.step();
    EXPECT_EQ(contactsOf(tile), 1u);
    EXPECT_EQ(tile->getPhysicsBody()->getWorld(), nullptr);
    tile->getPhysicsBody()->setEnabled(true);
    driver.step();
    EXPECT_EQ(contactsOf(tile), 2u);
    EXPECT_EQ(tile->getPhysicsBody()->getWorld(), world);
}

using Following = PhysicsFixture;

// The first game sinks its tiles by moving their parent layer; a ball resting
// for a second (long past Box2D's sleep time) must still see the tile arrive.
TEST_F(Following, TilesMovedByTheirParentReachAStillBall) {
    auto layer = Layer::create();
    scene->addChild(layer.get());
    Node* tile = addTile({320, 800}, layer.get());
    Node* ball = addBall({320, 600});
    driver.advance(1.0);
    EXPECT_TRUE(seen.empty());
    int frames = 0;
    while (seen.empty() && frames < 2000) {
        layer->setPositionY(layer->getPositionY() - 0.3f);
        driver.step();
        ++frames;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].involves(tile));
    const Vec2 n = seen[0].from(ball);
    EXPECT_NEAR(n.y, 1.f, 1e-3f);  // the tile came down on top of the ball
    const float gap = tile->convertToWorldSpaceAR(Vec2::ZERO).y - ball->getPositionY();
    EXPECT_NEAR(gap, 54.f + 15.f, 0.5f);
    EXPECT_EQ(tile->getPhysicsBody()->getPosition(), tile->convertToWorldSpaceAR(Vec2::ZERO));
}

TEST_F(Following, BodyTakesTheWorldPositionOfTheNodesAnchor) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90.f);  // clockwise: local +x points down the screen
    scene->addChild(parent.get());
    auto n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.f, 0.f));
    n->setPosition(50, 0);
    n->setPhysicsBody(PhysicsBody::createBox(Size(10, 10)).get());
    parent->addChild(n.get());
    driver.step();
    const Vec2 p = n->getPhysicsBody()->getPosition();
    EXPECT_NEAR(p.x, 100.f, 1e-3f);
    EXPECT_NEAR(p.y, 150.f, 1e-3f);
    // A box at the rotated node sits where the node says: a ball below it touches.
    auto body = n->getPhysicsBody();
    body->setDynamic(false);
    body->setCategoryBitmask(TILE);
    addBall({100, 150 - 5 - 14});
    driver.step();
    EXPECT_EQ(seen.size(), 1u);
}

// A giant ball is the same ball scaled up: its body grows with it, in place
// (no second contact with a tile it already touches).
TEST_F(Following, BodiesScaleWithTheirNode) {
    Node* tile = addTile({320, 600});
    Node* ball = addBall({320 - 54 - 15 - 20, 600});
    ball->setScale(30.f / 29.f);
    RefPtr<Node> second(addBall({320 + 54 + 10, 600}));  // touching from the start
    driver.step();
    ASSERT_EQ(contactsOf(second.get()), 1u);
    EXPECT_EQ(contactsOf(ball), 0u);
    ball->setScale(3.f);  // radius 15 at attach scale 1 becomes 45
    second->setScale(3.f);
    driver.step();
    EXPECT_EQ(contactsOf(ball), 1u);
    EXPECT_EQ(contactsOf(second.get()), 1u);
    EXPECT_EQ(contactsOf(tile), 2u);
    ball->setScale(1.f);
    ball->setPositionX(320 - 54 - 15 - 20);
    driver.step();
    ball->setScale(3.f);
    driver.step();
    EXPECT_EQ(contactsOf(ball), 2u);
}

TEST_F(Following, BodiesLeaveWithTheirNodeAndComeBackWithIt) {
    RefPtr<Node> tile(addTile({320, 600}));
    RefPtr<Node> ball(addBall({320 - 60, 600}));
    driver.step();
    EXPECT_EQ(world->getBodyCount(), 2u);
    EXPECT_EQ(seen.size(), 1u);
    tile->removeFromParent();
    driver.step();
    EXPECT_EQ(world->getBodyCount(), 1u);
    EXPECT_EQ(tile->getPhysicsBody()->getWorld(), nullptr);
    scene->addChild(tile.get());
    driver.step();
    EXPECT_EQ(world->getBodyCount(), 2u);
    EXPECT_EQ(seen.size(), 2u);
    // Moving a body to another node takes it off the first.
    auto other = Node::create();
    other->setPosition(320 - 60, 600);
    scene->addChild(other.get());
    other->setPhysicsBody(tile->getPhysicsBody());
    EXPECT_EQ(tile->getPhysicsBody(), nullptr);
    EXPECT_EQ(other->getPhysicsBody()->getNode(), other.get());
    driver.step();
    EXPECT_EQ(other->getPhysicsBody()->getPosition(), Vec2(320 - 60, 600));
}

using SceneStep = PhysicsFixture;

// Through the director: balls move in their own update, the screen steps its
// world after them, and a callback owned by a layer stops with that layer.
TEST_F(SceneStep, OwnedCallbackFollowsItsLayer) {
    world->removeContactBeginCallback();
    RefPtr<Layer> game = Layer::create();
    scene->addChild(game.get());
    int hits = 0, replaced = 0;
    world->setContactBeginCallback([&](PhysicsContact&) { ++replaced; return true; }, game.get());
    world->setContactBeginCallback([&](PhysicsContact&) { ++hits; return true; }, game.get());
    Node* tile = addTile({320, 900}, game.get());
    Node* ball = addBall({320, 300}, game.get());
    ball->schedule([ball](float) { ball->setPositionY(ball->getPositionY() + 20.f); }, "fly");
    driver.advance(1.0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(replaced, 0);
    ball->unschedule("fly");
    ball->setPositionY(300);
    driver.step();
    // The layer leaves the screen but stays alive: its callback no longer runs.
    game->removeChild(tile);
    game->removeFromParent();
    Node* tile2 = addTile({320, 600});
    Node* ball2 = addBall({320, 600 - 60});
    driver.step();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(world->getBodyCount(), 2u);
    (void)tile2;
    (void)ball2;
}

TEST_F(SceneStep, AutoStepOffLeavesSteppingToTheCaller) {
    world->setAutoStep(false);
    addTile({320, 600});
    addBall({320 - 60, 600});
    driver.step();
    EXPECT_TRUE(seen.empty());
    world->step(1.f / 60.f);
    EXPECT_EQ(seen.size(), 1u);
}

// A world kept beyond its screen forgets the screen's bodies and callbacks.
TEST(PhysicsWorldLifetime, WorldOutlivingItsSceneIsHarmless) {
    RefPtr<PhysicsWorld> kept;
    RefPtr<Node> orphan;
    {
        auto scene = PhysicsScene::createWithPhysics();
        kept = scene->getPhysicsWorld();
        orphan = Node::create();
        orphan->setPhysicsBody(PhysicsBody::createCircle(10).get());
        scene->addChild(orphan.get());
        kept->setContactBeginCallback([](PhysicsContact&) { return true; }, scene.get());
        kept->step(1.f / 60.f);
        EXPECT_EQ(kept->getBodyCount(), 1u);
    }
    EXPECT_EQ(kept->getScene(), nullptr);
    EXPECT_EQ(kept->getBodyCount(), 0u);
    EXPECT_EQ(orphan->getPhysicsBody()->getWorld(), nullptr);
    kept->step(1.f / 60.f);
    EXPECT_EQ(kept->getBodyCount(), 0u);
    Director::destroyInstance();
}
