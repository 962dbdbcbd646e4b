/*
 * Casts rays into small scenes whose distances can be worked out by hand, and checks which
 * collider is hit and how far away. Most rays start at y = 5 and point down at a floor whose top
 * is y = 0, so a hit at 5 means that everything in between was passed over. The tests vary layer
 * mask, trigger handling, starting point and collider state. The last one uses falling bodies to
 * check the table of layers that collide.
 */
#include "Engine/Physics/CharacterController.h"
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Layer numbers, not masks: a query takes them as 1 << layer.
constexpr int kStage = 24;
constexpr int kWater = 4;

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, FindsTheNearestHitWithPointNormalAndDistance) {
    SceneObject* floor = Floor(kStage);
    SceneObject* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    RaycastHit hit;
    // The direction has length 2, yet distance is in world units: from 5 down to the crate's top
    // at 1.5 is 3.5. An unscaled ray parameter would read 1.75.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -2, 0}, hit, 10));
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider>()) << "the nearer of two";
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 4.9f)) << "too short";
    // hit still held the floor from the cast before; a miss must clear it.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, 1, 0}, hit, 10)) << "the other way";
}

TEST_F(RaycastTest, RespectsTheLayerMask) {
    Floor(kStage);
    Box("Pond", {0, 1, 0}, {4, 1, 4}, kWater);
    Box("Thing", {0, 2.5f, 0}, {1, 1, 1}, 3);
    struct Case {
        const char* what;
        int mask;
        // Follows from the tops: Thing ends at y = 3, so 5 - 3 = 2; Pond at 1.5, so 3.5; the floor
        // at 0, so 5.
        float distance; // -1: no hit
    };
    const Case cases[] = {
        {"stage only", 1 << kStage, 5.0f},
        {"every layer but 3 and 4", ~(1 << 3 | 1 << 4), 5.0f},
        {"everything", Physics::kAllLayers, 2.0f},
        {"water only", 1 << kWater, 3.5f},
        {"nothing", 0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, c.mask);
        EXPECT_EQ(found, c.distance >= 0);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
    }
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    Floor(kStage);
    // The volume spans y = 1 to 3, so 2 means the trigger was hit and 5 means the floor below it
    // was.
    SceneObject* goal = Box("Goal volume", {0, 2, 0}, {4, 2, 4});
    goal->GetComponent<Collider>()->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f) << "a volume over a gap never reads as ground";
    // An explicit choice in the call overrides the general setting, which is still off here.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // And the other way round: Ignore wins although the general setting is now on.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(RaycastTest, CollidersContainingTheOriginAreNotHit) {
    Floor(kStage);
    // The ground probe starts 1.5 above the feet, inside the player's own capsule and body.
    SceneObject* player = SceneObject::Create("Player");
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<CharacterController>();
    Rigidbody* crate = Cube("Crate", {3, 1, 0});
    crate->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, -1, 0}, hit, 5));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // The ray starts at the crate's centre, with the crate's underside at 0.5 in its way. A
    // distance of 1 shows that leaving a collider is no hit either.
    ASSERT_TRUE(Physics::Raycast({3, 1, 0}, {0, -1, 0}, hit, 5));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "out of the body and on to the floor";
    ASSERT_TRUE(Physics::Raycast({0, 4, 0}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, player->GetComponent<Collider>()) << "from outside it is hit";
}

TEST_F(RaycastTest, CollidersAreSeenWhereTheyStandAfterTheStep) {
    Floor(kStage);
    SceneObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10)) << "a new collider is hit at once";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    crate->transform().SetPosition({0, 2.5f, 0});
    // Moves made through the transform reach the queries with a step, so the distance is read
    // after one: the crate's top is now at 3, and 5 - 3 = 2.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f) << "a code move is taken up by the step";
    crate->GetComponent<Collider>()->SetEnabled(false);
    // No step in between: switching a collider off must show in the very next cast.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f) << "a disabled collider is never hit";
    // Switched back on, so that the inactive object is the one reason for the miss that follows.
    crate->GetComponent<Collider>()->SetEnabled(true);
    crate->SetActive(false);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f) << "nor one on an inactive object";
}

TEST_F(RaycastTest, CollisionTableDecidesWhichLayersMeet) {
    Floor(0);
    Rigidbody* meets = Cube("Meets", {0, 2, 0}, 8);
    Rigidbody* passes = Cube("Passes", {3, 2, 0}, 9);
    // Starts on the same layer as Meets and lands like it; its layer is changed later, while it
    // rests on the floor.
    Rigidbody* moved = Cube("Moved later", {-3, 2, 0}, 8);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 0));
    // Set in the order 9, 0 and read back as 0, 9.
    Physics::IgnoreLayerCollision(9, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9)) << "the table is symmetric";
    Steps(60);
    EXPECT_NEAR(meets->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(passes->transform().position().y, -2.0f) << "it fell through the floor";
    EXPECT_NEAR(moved->transform().position().y, 0.5f, 0.05f);
    // The contact with the floor already exists, so the new layer has to end it, not just prevent
    // new ones.
    moved->sceneObject().SetLayer(9);
    Steps(30);
    EXPECT_LT(moved->transform().position().y, 0.0f) << "a layer change is taken up";
    // The false argument lifts the rule again, leaving the pair as the test found it.
    Physics::IgnoreLayerCollision(9, 0, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 0));
}

} // namespace
