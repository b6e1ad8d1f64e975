#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

struct ApproachCase {
    const char* name;
    Vec2 start;     // ball position relative to the other body's centre
    Vec2 delta;     // ball movement per frame
    Vec2 expected;  // normal from the ball towards the other body
    float reach;    // centre distance (along the approach) at which they touch
};

void expectNear(Vec2 got, Vec2 want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << name;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << name;
}

}  // namespace

using BallTile = PhysicsFixture;

// The bounce rule of both ball games reads the main axis of this normal, so each
// face must give its own axis and sign, also for hits away from the face centre.
TEST_F(BallTile, EachFaceGivesItsNormalOnceWhenTheGapCloses) {
    const Vec2 c(320, 600);
    const float reach = 54.f + 15.f;
    const ApproachCase cases[] = {
        {"left", {-120, 0}, {3, 0}, {1, 0}, reach},
        {"right", {120, 0}, {-3, 0}, {-1, 0}, reach},
        {"from above", {0, 120}, {0, -3}, {0, -1}, reach},
        {"from below", {0, -120}, {0, 3}, {0, 1}, reach},
        {"left, near the top corner", {-120, 45}, {3, 0}, {1, 0}, reach},
        {"from below, near the right corner", {40, -120}, {0, 3}, {0, 1}, reach},
    };
    for (const ApproachCase& k : cases) {
        seen.clear();
        Node* tile = addTile(c);
        Node* ball = addBall(c + k.start);
        const int frame = moveUntilContact(ball, k.delta, 60);
        ASSERT_LE(frame, 60) << k.name;
        ASSERT_EQ(seen.size(), 1u) << k.name;
        EXPECT_TRUE(seen[0].involves(tile)) << k.name;
        expectNear(seen[0].from(ball), k.expected, k.name);
        // Reported on the frame the gap closed, not a frame late.
        const Vec2 d = tile->getPosition() - ball->getPosition();
        const float along = std::fabs(k.expected.x != 0 ? d.x : d.y);
        EXPECT_LE(along, k.reach + 0.5f) << k.name;
        EXPECT_GT(along, k.reach - 3.5f) << k.name;
        // Staying in touch does not report again.
        for (int i = 0; i < 5; ++i) {
            ball->setPosition(ball->getPosition() + k.delta);
            driver.step();
        }
        EXPECT_EQ(seen.size(), 1u) << k.name;
        ball->removeFromParent();
        tile->removeFromParent();
        driver.step();
    }
}

TEST_F(BallTile, CornerHitGivesADiagonalNormal) {
    Node* tile = addTile({320, 600});
    Node* ball = addBall({320 - 100, 600 - 100});
    ASSERT_LE(moveUntilContact(ball, {2, 2}, 60), 60);
    ASSERT_EQ(seen.size(), 1u);
    const Vec2 n = seen[0].from(ball);
    EXPECT_NEAR(n.x, std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR(n.length(), 1.f, 1e-4f);
    EXPECT_TRUE(seen[0].involves(tile));
}

TEST_F(BallTile, ContactReportsAgainAfterSeparating) {
    Node* tile = addTile({320, 600});
    Node* ball = addBall({320 - 60, 600});
    driver.step();
    EXPECT_EQ(contactsOf(tile), 1u);
    ball->setPosition({320 - 200, 600});
    driver.step();
    ball->setPosition({320 - 60, 600});
    driver.step();
    EXPECT_EQ(contactsOf(tile), 2u);
}

using BallOthers = PhysicsFixture;

// Items and rings are circles (27 and 42); the walls are an edge box around the field.
TEST_F(BallOthers, ItemRingAndWallContactsWithNormals) {
    struct Case {
        const char* name;
        int kind;  // 0 item, 1 ring, 2 walls
        Vec2 start;
        Vec2 delta;
        Vec2 expected;
        float reach;
    };
    const Vec2 c(320, 600);
    const Case cases[] = {
        {"item from the left", 0, {-100, 0}, {3, 0}, {1, 0}, 27.f + 15.f},
        {"item from above", 0, {0, 100}, {0, -3}, {0, -1}, 27.f + 15.f},
        {"ring from the right", 1, {100, 0}, {-3, 0}, {-1, 0}, 42.f + 15.f},
        {"ring from below", 1, {0, -100}, {0, 3}, {0, 1}, 42.f + 15.f},
        {"left wall", 2, {0, 0}, {-4, 0}, {-1, 0}, 200.f - 15.f},
        {"right wall", 2, {0, 0}, {4, 0}, {1, 0}, 200.f - 15.f},
        {"top wall", 2, {0, 0}, {0, 4}, {0, 1}, 200.f - 15.f},
        {"floor", 2, {0, 0}, {0, -4}, {0, -1}, 200.f - 15.f},
    };
    for (const Case& k : cases) {
        seen.clear();
        Node* other = k.kind == 0 ? addItem(c, 27.f) : k.kind == 1 ? addItem(c, 42.f) : addWalls(c, Size(400, 400));
        Node* ball = addBall(c + k.start);
        ASSERT_LE(moveUntilContact(ball, k.delta, 80), 80) << k.name;
        ASSERT_EQ(seen.size(), 1u) << k.name;
        EXPECT_TRUE(seen[0].involves(other)) << k.name;
        expectNear(seen[0].from(ball), k.expected, k.name);
        const Vec2 d = ball->getPosition() - c;
        const float dist = std::fabs(k.expected.x != 0 ? d.x : d.y);
        if (k.kind == 2)
            EXPECT_GE(dist, k.reach - 0.5f) << k.name;  // from the inside: distance grows
        else
            EXPECT_LE(dist, k.reach + 0.5f) << k.name;
        ball->removeFromParent();
        other->removeFromParent();
        driver.step();
    }
}

using Masks = PhysicsFixture;

TEST_F(Masks, OnlyMatchingCategoryAndContactTestMasksReport) {
    struct Side {
        uint32_t category, collision, contactTest;
        bool dynamic;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool reported;
    };
    const Side ball{BALL, TILE | ITEM, TILE | ITEM, true};
    const Side tile{TILE, BALL, BALL, false};
    const Case cases[] = {
        {"ball and tile", ball, tile, true},
        {"ball and ball", ball, ball, false},
        {"only B tests A", {1, 0, 0, true}, {2, 0, 1, false}, true},
        {"only A tests B", {1, 0, 2, true}, {2, 0, 0, false}, true},
        {"collision masks match, no contact test", {1, 2, 0, true}, {2, 1, 0, false}, false},
        {"contact test without collision", {1, 0, 2, true}, {2, 0, 1, false}, true},
        {"test mask misses the category", {1, 0xFF, 4, true}, {2, 0xFF, 4, false}, false},
        {"two static bodies", {1, 0xFF, 2, false}, {2, 0xFF, 1, false}, false},
    };
    for (const Case& k : cases) {
        seen.clear();
        Node* nodes[2];
        const Side* sides[2] = {&k.a, &k.b};
        for (int i = 0; i < 2; ++i) {
            auto n = Node::create();
            auto body = PhysicsBody::createCircle(20.f);
            body->setCategoryBitmask(sides[i]->category);
            body->setCollisionBitmask(sides[i]->collision);
            body->setContactTestBitmask(sides[i]->contactTest);
            body->setDynamic(sides[i]->dynamic);
            n->setPhysicsBody(body.get());
            n->setPosition(300.f + 10.f * i, 500.f);  // overlapping from the start
            scene->addChild(n.get());
            nodes[i] = n.get();
        }
        driver.step();
        driver.step();
        EXPECT_EQ(seen.size(), k.reported ? 1u : 0u) << k.name;
        for (Node* n : nodes) n->removeFromParent();
        driver.step();
    }
}

TEST_F(Masks, ChangingMasksOnBodiesInTheWorldTakesEffectNextStep) {
    Node* tile = addTile({320, 600});
    Node* ball = addBall({320 - 60, 600});
    PhysicsBody* body = ball->getPhysicsBody();
    body->setContactTestBitmask(0);
    tile->getPhysicsBody()->setContactTestBitmask(0);
    driver.step();
    EXPECT_EQ(seen.size(), 0u);
    body->setContactTestBitmask(TILE);
    driver.step();
    EXPECT_EQ(seen.size(), 1u);
    // Switched off and on again while still overlapping: a new contact begins.
    body->setContactTestBitmask(0);
    driver.step();
    body->setContactTestBitmask(TILE);
    driver.step();
    EXPECT_EQ(seen.size(), 2u);
}

using Response = PhysicsFixture;

// Collision masks (and a callback's answer) decide whether Box2D pushes back;
// the contact is reported either way.
TEST_F(Response, CollisionMasksAndCallbackAnswerDecideTheResponse) {
    bool answer = true;
    world->setContactBeginCallback([&](PhysicsContact& c) {
        seen.push_back({c.getNodeA(), c.getNodeB(), c.getNormal()});
        return answer;
    });
    Node* tile = addTile({320, 600});
    RefPtr<Node> ball(addBall({320 - 66, 600}));  // taken out and put back below
    PhysicsBody* body = ball->getPhysicsBody();

    body->setVelocity({300, 0});
    driver.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LT(body->getVelocity().x, 0.f);  // bounced off the tile (restitution 1)
    EXPECT_EQ(ball->getPosition(), Vec2(320 - 66, 600));  // but the node never moves

    // Collision masks that exclude each other: reported, never pushed.
    ball->removeFromParent();
    driver.step();
    body->setCollisionBitmask(0);
    scene->addChild(ball.get());
    body->setVelocity({300, 0});
    driver.step();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(body->getVelocity().x, 300.f);

    // A callback answering false stops the response from the next step on.
    body->setCollisionBitmask(TILE);
    ball->removeFromParent();
    driver.step();
    scene->addChild(ball.get());
    answer = false;
    driver.step();
    EXPECT_EQ(seen.size(), 3u);
    body->setVelocity({300, 0});
    driver.step();
    EXPECT_FLOAT_EQ(body->getVelocity().x, 300.f);
    EXPECT_TRUE(seen.back().involves(tile));
}
