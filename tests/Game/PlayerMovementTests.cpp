/*
 * Drives a spawned player with drags on a stage and checks where the body goes, which way it faces
 * and which motion plays. The tests feed pointer input through the shared fixture and let frames
 * pass before they read the result, so expected distances come from speed times frames times kDt.
 * The stage's edge, a lower floor and things placed along the path then show what stops a run,
 * what reads as a drop and what sets off an attack during it.
 */
#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {
class PlayerMovement : public PlayerStage {};
} // namespace

TEST_F(PlayerMovement, ADragRunsTheBodyAlongItsDirectionAndFacesIt) {
    Spawn();
    struct Case {
        const char* name;
        float dx, dy;
        Vector3 along;
    };
    // One player serves all three directions, so each case measures from its own start and lets
    // its combo end before the next drag.
    for (const Case& c : {Case{"drag up", 0, 200, Vector3(0, 0, 1)}, Case{"drag right", 200, 0, Vector3(1, 0, 0)},
                          Case{"drag down", 0, -200, Vector3(0, 0, -1)}}) {
        SCOPED_TRACE(c.name);
        const Vector3 start = Position();
        StartDrag(c.dx, c.dy);
        Frames(30);
        const Vector3 moved = Position() - start;
        EXPECT_NEAR(Vector3::Dot(moved, c.along), 3.0f * 30 * kDt, 0.15f) << "move speed 3 over half a second";
        // Taking the part along the drag out of the move leaves the sideways drift.
        EXPECT_NEAR((moved - c.along * Vector3::Dot(moved, c.along)).magnitude(), 0.0f, 0.02f);
        EXPECT_NEAR(Vector3::Dot(root->transform().forward(), c.along), 1.0f, 1e-4f) << "faces the drag";
        Release();
        EXPECT_EQ(Playing(), "Combo1") << "lifting the finger ends the run and starts the combo in that frame";
        EXPECT_TRUE(player->isAttacking());
        Frames(60);
        EXPECT_FALSE(player->isAttacking());
    }
}

TEST_F(PlayerMovement, TheRunStopsAtTheStageEdgeAndGoesOnAlongIt) {
    Spawn({0.0f, 0.0f, 18.0f}); // 2 units before the far edge (z = 20)
    StartDrag(0, 200);
    // Two units take 40 frames at speed 3, so the run presses against the edge for about 80 more.
    Frames(120);
    EXPECT_LT(Position().z, 20.0f) << "safe steps never leave the Stage layer";
    EXPECT_GT(Position().z, 19.5f);
    EXPECT_EQ(drops, 0);
    const float x = Position().x;
    PointerAt(600, 300); // drag right, along the edge
    Frames(20);
    EXPECT_GT(Position().x, x + 0.5f) << "dragging along the stage moves it again";
}

TEST_F(PlayerMovement, AStageSurfaceBetween3Point5And4UnitsLowerIsAStepYetReadsAsADrop) {
    // A lower Stage floor 3.8 units down, beyond the end of the upper one.
    Box("Lower", Vortane::Layer::Stage, {0.0f, -4.3f, 25.0f}, {10.0f, 1.0f, 10.0f});
    // The lower box has its top at -4.3 + 0.5 = -3.8 and begins at z = 25 - 5 = 20, right where
    // the upper floor ends.
    Spawn({0.0f, 0.0f, 19.5f});
    StartDrag(0, 200);
    EXPECT_TRUE(FramesUntil([&] { return drops > 0; }, 240)) << "the ground probe sees 3.5 units down only";
    EXPECT_EQ(drops, 1);
}

class StillPlayer : public PlayerStage {
protected:
    StillPlayer() : PlayerStage(0.0f) {}
};

TEST_F(StillPlayer, WithMoveSpeedZeroThePlayerTurnsWithTheDragButStays) {
    Spawn();
    const Vector3 start = Position();
    StartDrag(200, 0);
    Frames(30);
    EXPECT_NEAR((Position() - start).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(PlayerMovement, MarkedThingsInReachGiveRunAttacksRightThenLeftAndUnmarkedOnesNone) {
    Spawn();
    // Thin trigger volumes, so the run passes through them and each is in reach for less than an attack.
    auto thing = [&](const char* name, float z) {
        auto* object = Body(name, 0, {0.0f, 0.9f, z}, {0.6f, 1.8f, 0.2f});
        object->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return object;
    };
    thing("Crate", 3.0f)->AddComponent<PlayerAutoAttackTarget>();
    // Were the unmarked thing to count as well, the list would read right, left, right.
    thing("Plain", 7.0f);
    thing("Barrel", 11.0f)->AddComponent<PlayerAutoAttackTarget>();
    std::vector<std::string> attacks;
    StartDrag(0, 200);
    for (int i = 0; i < 240; ++i) {
        const std::string now = Playing();
        // Only a change of name is noted, so an attack that plays for many frames adds one entry.
        if ((now == "RunAttackRight" || now == "RunAttackLeft") && (attacks.empty() || attacks.back() != now)) attacks.push_back(now);
        Frame();
    }
    EXPECT_EQ(attacks, (std::vector<std::string>{"RunAttackRight", "RunAttackLeft"}));
}
