/*
 * Drives CharacterController through whole simulated scenes and checks where the character ends
 * up. Each test builds obstacles, adds a player that calls SimpleMove from its Update, advances
 * the runtime with Steps and then reads the feet position and the grounded flag. The expected
 * distances work out to 0.02 s a step, so 50 steps at speed 1 cover 1 unit. Tests that loop over
 * several cases rebuild the runtime for each one, so that nothing is left over from the last
 * scene.
 */
#include "Engine/Physics/CharacterController.h"
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Walks its controller with SimpleMove every frame, as the game's movement does.
class Walker final : public Behaviour {
public:
    // Desired velocity in units per second; the tests set it once and it is applied on every
    // update.
    Vector3 speed;
    // What the latest SimpleMove returned, so it describes the last step and not the whole run.
    bool grounded = false;
    // The result of GetComponent is used unchecked, so the controller has to be on the same
    // object, as Character() ensures.
    void Update() override { grounded = GetComponent<CharacterController>()->SimpleMove(speed); }
};

class CharacterControllerTest : public PhysicsTest {
protected:
    // A controller 2 tall, radius 0.5, standing with its feet at `feet`.
    Walker* Character(Vector3 feet, Vector3 speed = {}) {
        SceneObject* o = SceneObject::Create("Player");
        // The object's position is the middle of the capsule, 1 above the feet. Feet() below
        // undoes this offset, so the two must change together.
        o->transform().SetPosition(feet + Vector3(0, 1, 0));
        o->AddComponent<CharacterController>();
        auto* walker = o->AddComponent<Walker>();
        walker->speed = speed;
        return walker;
    }
    static Vector3 Feet(Walker* w) { return w->transform().position() - Vector3(0, 1, 0); }
};

TEST_F(CharacterControllerTest, WalksOnAFloorByTheHorizontalPartOfItsSpeed) {
    Floor();
    // Starts 0.01 above the floor so that the capsule does not begin in contact with it.
    Walker* player = Character({0, 0.01f, 0}, {1, 5, 0.5f});
    Steps(50);
    EXPECT_NEAR(Feet(player).x, 1.0f, 0.03f);
    EXPECT_NEAR(Feet(player).z, 0.5f, 0.02f);
    EXPECT_NEAR(Feet(player).y, 0.0f, 0.02f) << "the vertical part is ignored";
    EXPECT_TRUE(player->grounded);
    EXPECT_NEAR(player->GetComponent<CharacterController>()->velocity().x, 1.0f, 0.05f);
}

TEST_F(CharacterControllerTest, StopsAtStaticAndKinematicObstacles) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "static wall");
        // Reset first so that the old runtime is gone before the new one is built. With the
        // assignment alone, the new one would be constructed while the old one still existed.
        runtime.reset();
        runtime = std::make_unique<Runtime>(testing_support::OptionsFor(data.path()));
        Floor();
        SceneObject* wall = Box("Wall", {2, 1.5f, 0}, {1, 3, 10}); // its face at x = 1.5
        if (kinematic) wall->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Walker* player = Character({0, 0.01f, 0}, {2, 0, 0});
        Steps(100);
        // The wall's face at 1.5 less the radius of 0.5 leaves the feet at 1. Unhindered, 100
        // steps at speed 2 would have reached 4.
        EXPECT_NEAR(Feet(player).x, 1.0f, 0.03f) << "the capsule's side meets the wall";
        EXPECT_NEAR(Feet(player).y, 0.0f, 0.02f);
        if (kinematic) {
            EXPECT_NEAR(wall->transform().position().x, 2.0f, 1e-4f) << "it is not pushed";
        }
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    Floor();
    Box("Wall", {2, 1.5f, 0}, {1, 3, 10});
    Walker* player = Character({0, 0.01f, 0}, {2, 0, 1});
    Steps(50);
    // The wall stops x near 1, as in a head-on approach, while z still covers nearly its full 1
    // unit in one second.
    EXPECT_LT(Feet(player).x, 1.05f);
    EXPECT_GT(Feet(player).z, 0.9f) << "the part along the wall goes on";
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The controller's step offset is left at its default, which has to lie between these two
    // heights.
    for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.stepHeight);
        runtime.reset();
        runtime = std::make_unique<Runtime>(testing_support::OptionsFor(data.path()));
        Floor();
        Box("Step", {3, c.stepHeight / 2, 0}, {2, c.stepHeight, 10}); // from x = 2 to 4
        Walker* player = Character({0, 0.01f, 0}, {2, 0, 0});
        // Enough for 3 units, so a climbing player is still on top of the step, which ends at x =
        // 4.
        Steps(75);
        if (c.climbs) {
            EXPECT_GT(Feet(player).x, 2.5f);
            EXPECT_NEAR(Feet(player).y, c.stepHeight, 0.03f);
        } else {
            // Blocked at the step's face at x = 2, less the radius of 0.5.
            EXPECT_NEAR(Feet(player).x, 1.5f, 0.03f);
            EXPECT_NEAR(Feet(player).y, 0.0f, 0.02f);
        }
    }
}

TEST_F(CharacterControllerTest, WalksUpRampsNoSteeperThanItsSlopeLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The slope limit is the default too and must fall between the two angles.
    for (Case c : {Case{20.0f, true}, Case{65.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "ramp of " << c.degrees << " degrees");
        runtime.reset();
        runtime = std::make_unique<Runtime>(testing_support::OptionsFor(data.path()));
        Floor();
        // A long slab turned about z, its lower edge buried in the floor at x = 2.
        SceneObject* ramp = Box("Ramp", {0, 0, 0}, {20, 1, 10});
        const float a = c.degrees * 3.14159265f / 180.0f;
        ramp->transform().SetRotation(Quaternion::Euler(0, 0, c.degrees));
        // Places the upper corner of the slab's low end exactly at (2, 0). That corner is at (-10,
        // 0.5) before turning, and the offsets cancel its turned position, so the walkable face
        // starts at floor level for any angle.
        ramp->transform().SetPosition({2 + 10 * std::cos(a) + 0.5f * std::sin(a), 10 * std::sin(a) - 0.5f * std::cos(a), 0});
        Walker* player = Character({0, 0.01f, 0}, {1, 0, 0});
        Steps(150);
        if (c.climbs) {
            EXPECT_GT(Feet(player).y, 0.3f) << "it has gone up the ramp";
            EXPECT_TRUE(player->grounded);
        } else {
            // The player may be lifted a little at the foot of the ramp, so the limits leave some
            // room instead of asking for exactly the floor.
            EXPECT_LT(Feet(player).y, 0.35f) << "no higher than a step";
            EXPECT_LT(Feet(player).x, 2.6f);
        }
    }
}

TEST_F(CharacterControllerTest, StandsOnDynamicDebris) {
    Floor();
    Rigidbody* debris = Cube("Debris", {0, 0.5f, 0});
    // Lets the cube settle before anyone lands on it.
    Steps(20);
    // The feet start 0.3 above the cube's top, so the player has to fall onto it.
    Walker* player = Character({0, 1.3f, 0});
    Steps(60);
    EXPECT_NEAR(Feet(player).y, 1.0f, 0.05f) << "it stands on the debris";
    EXPECT_TRUE(player->grounded);
    // The cube has not been pushed into the floor or thrown aside upwards by the landing.
    EXPECT_NEAR(debris->transform().position().y, 0.5f, 0.05f);
}

TEST_F(CharacterControllerTest, FallsOffAnEdgeUnderGravity) {
    // There is no Floor() in this scene, so nothing catches the player past the edge.
    Box("Ledge", {-4, -0.5f, 0}, {10, 1, 10}); // its top ends at x = 1
    Walker* player = Character({0, 0.01f, 0}, {2, 0, 0});
    // 25 steps at speed 2 bring the middle of the capsule just to the edge at x = 1.
    Steps(25);
    EXPECT_NEAR(Feet(player).y, 0.0f, 0.02f) << "still on the ledge";
    Steps(25);
    EXPECT_FALSE(player->grounded);
    float y = Feet(player).y;
    EXPECT_LT(y, -0.1f);
    Steps(25);
    // Compares with the height half a second earlier: a drop of more than 1 unit shows that the
    // fall speed builds up from step to step.
    EXPECT_LT(Feet(player).y, y - 1.0f) << "falling faster and faster";
    EXPECT_GT(Feet(player).x, 2.5f) << "drifting on at its speed";
}

TEST_F(CharacterControllerTest, BadSpeedIsRefusedAndInactiveControllersStay) {
    Floor();
    Walker* player = Character({0, 0.01f, 0});
    auto* controller = player->GetComponent<CharacterController>();
    // NaN is rejected with an exception before it can reach the position.
    EXPECT_THROW(controller->SimpleMove({NAN, 0, 0}), ArgumentException);
    EXPECT_THROW(controller->SetRadius(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(controller->SetSlopeLimit(200), ArgumentOutOfRangeException);
    controller->SetEnabled(false);
    // Called directly rather than through Steps. An enabled controller would have moved about 0.1
    // here, far more than the tolerance below.
    controller->SimpleMove({5, 0, 0});
    EXPECT_NEAR(Feet(player).x, 0.0f, 1e-5f) << "a disabled controller does not move";
}

} // namespace
