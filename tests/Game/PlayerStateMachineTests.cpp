/*
 * Exercises the player's loop from input to motion: which events cut a motion short, which ones
 * have to wait, and which ones end the loop for good. The tests bring the player into a motion by
 * drags, taps, the whirlslash key, an enemy's contact or a missing floor, then judge the outcome
 * by the name of the current motion, the attacking flag, the body's speed and the number of drop
 * signals. A goal signal is latched by the player, so it also affects input that comes later. The
 * last tests run the separate goal sequence, which the caller starts and can cancel through a
 * token.
 */
#include "Engine/Timeline/TimelineTransition.h"
#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {

// The helpers are public because the case table's lambdas reach them through a
// PlayerStateMachine&, which the derived test class may not do with protected members.
class PlayerStateMachine : public PlayerStage {
public:
    // Press and release fall on different sides of a frame. Callers check the motion right after
    // this returns, without a further frame of their own.
    void Tap() {
        Press();
        Frame();
        Release();
    }
    void Goal() { bus->Fire(Vortane::EnterGoalSignal{}); }
    /// Frames until the current motion is no longer `name` (at most three seconds).
    void UntilNot(const std::string& name) { ASSERT_TRUE(FramesUntil([&] { return Playing() != name; }, 180)); }
    /// The body's speed over the next few frames, units per second.
    float Speed(int frames = 6) {
        const Vector3 from = Position();
        Frames(frames);
        // Compares only the two end points: 0.3 units over 6 frames (0.1 s) give 3 units per
        // second, while a move there and back would read as 0.
        return (Position() - from).magnitude() / (frames * kDt);
    }
};

} // namespace

TEST_F(PlayerStateMachine, WhatInterruptsWhat) {
    // Each case brings a new player into a motion, sends one input and checks what came of it. The
    // functions take the fixture as a parameter, so the table's lambdas need to capture nothing.
    struct Case {
        const char* name;
        std::function<void(PlayerStateMachine&)> start;
        std::function<void(PlayerStateMachine&)> input;
        std::function<void(PlayerStateMachine&)> check;
    };
    const Case cases[] = {
        {"run, whirlslash key: ended at once, the whirlslash plays",
         [](PlayerStateMachine& t) { t.StartDrag(0, 200), t.Frames(5); }, [](PlayerStateMachine& t) { t.Whirlslash(); },
         [](PlayerStateMachine& t) { EXPECT_EQ(t.Playing(), "Whirlslash"); }},
        {"run, goal: ended at once although the finger still drags",
         [](PlayerStateMachine& t) { t.StartDrag(0, 200), t.Frames(5); }, [](PlayerStateMachine& t) { t.Goal(); },
         [](PlayerStateMachine& t) {
             // Whatever the body still moves in the frame after the signal is left out of the
             // measured speed.
             t.Frame();
             EXPECT_LT(t.Speed(), 0.01f);
             EXPECT_FALSE(t.player->isAttacking()) << "no combo after a goal";
         }},
        {"combo, new drag: ended at once, the run starts in the same frame",
         [](PlayerStateMachine& t) { t.Tap(), t.Frames(3); }, [](PlayerStateMachine& t) { t.StartDrag(0, 200); },
         [](PlayerStateMachine& t) {
             EXPECT_FALSE(t.player->isAttacking());
             EXPECT_EQ(t.Playing(), "Run");
         }},
        {"combo, tap: goes on",
         [](PlayerStateMachine& t) { t.Tap(), t.Frames(3); }, [](PlayerStateMachine& t) { t.Tap(); },
         [](PlayerStateMachine& t) {
             EXPECT_TRUE(t.player->isAttacking());
             EXPECT_EQ(t.Playing(), "Combo1");
         }},
        {"combo, whirlslash key: ended at once",
         [](PlayerStateMachine& t) { t.Tap(), t.Frames(3); }, [](PlayerStateMachine& t) { t.Whirlslash(); },
         [](PlayerStateMachine& t) {
             EXPECT_FALSE(t.player->isAttacking());
             EXPECT_EQ(t.Playing(), "Whirlslash");
         }},
        {"whirlslash, drag: not ended, and no run after it",
         [](PlayerStateMachine& t) { t.Whirlslash(), t.Frames(3); }, [](PlayerStateMachine& t) { t.StartDrag(0, 200); },
         [](PlayerStateMachine& t) {
             EXPECT_EQ(t.Playing(), "Whirlslash");
             // The finger stays down through the end of the motion, so a run here could only come
             // from the held drag.
             t.UntilNot("Whirlslash");
             EXPECT_EQ(t.Playing(), "Idle") << "the drag's single move event passed during the motion";
             EXPECT_LT(t.Speed(), 0.01f) << "although the finger still drags";
         }},
        {"whirlslash, goal: played to its end, then nothing",
         [](PlayerStateMachine& t) { t.Whirlslash(), t.Frames(3); }, [](PlayerStateMachine& t) { t.Goal(); },
         [](PlayerStateMachine& t) {
             EXPECT_EQ(t.Playing(), "Whirlslash");
             t.Frames(60);
             EXPECT_EQ(t.Playing(), "Whirlslash") << "the loop ended without an idle";
             t.Tap();
             EXPECT_FALSE(t.player->isAttacking()) << "the goal latch holds";
         }},
        {"whirlslash pressed again at its end: one frame's wait, no second whirlslash",
         [](PlayerStateMachine& t) { t.Whirlslash(); },
         [](PlayerStateMachine& t) {
             // 0.8 - 1.5 / 60 = 0.775 s, which puts the key press within the last two frames
             // before 0.8 s. The assertion leaves only this lambda when it fails; the check still
             // runs.
             ASSERT_TRUE(t.FramesUntil([&] { return t.animation->currentState()->time() >= 0.8f - 1.5f * kDt; }, 120));
             // The key stays down across the end of the motion and is let go only after the motion
             // has changed.
             t.runtime->input().PressKey(Player::kWhirlslashKey);
             t.UntilNot("Whirlslash");
             t.runtime->input().ReleaseKey(Player::kWhirlslashKey);
         },
         [](PlayerStateMachine& t) { EXPECT_EQ(t.Playing(), "Idle"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn();
        c.start(*this);
        c.input(*this);
        c.check(*this);
        // Some cases end with the finger still down, and the next player must not begin under it.
        runtime->input().ReleasePointer();
        // A goal stays latched in its player, so the cases after a goal need a new one. Ending a
        // loop by destroying its player must not log an error either.
        Object::Destroy(root);
        Frames(2);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(PlayerStateMachine, AQuickSwipeRunsDuringItsDragThenStartsACombo) {
    Spawn();
    const Vector3 start = Position();
    StartDrag(0, 200);
    Frames(4);
    Release(); // within 0.3 s of the press: a tap as well as a move
    // Four frames at speed 3 come to about 0.2 units, so 0.1 is enough to prove that the run took
    // place.
    EXPECT_GT(Position().z, start.z + 0.1f);
    EXPECT_EQ(Playing(), "Combo1");
    EXPECT_TRUE(player->isAttacking());
}

TEST_F(PlayerStateMachine, AKnockBackTurnsThePlayerToTheEnemyAndCannotBeInterruptedNotEvenByTheDropItCauses) {
    Spawn({0.0f, 0.0f, -19.2f}); // near the back edge, the enemy in front: the push goes over it
    SceneObject* enemy = Body("Enemy", Vortane::Layer::LivingEnemy, {0.3f, 0.9f, -18.6f});
    ASSERT_TRUE(FramesUntil([&] { return Playing() == "KnockBack"; }, 30));
    // The enemy stands 0.3 to the side, so facing straight ahead would not pass. The direction is
    // flattened before it is normalized because the facing has no height; a dot product of 0.999
    // allows about 2.5 degrees.
    const Vector3 toEnemy = enemy->GetComponent<BoxCollider>()->ClosestPoint(Position()) - Position();
    const Vector3 facing = root->transform().forward();
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "height ignored";
    EXPECT_GT(Vector3::Dot(facing, Vector3(toEnemy.x, 0.0f, toEnemy.z).normalized()), 0.999f) << "toward the nearest point of its collider";
    // With the enemy gone, the drop is what remains to follow the motion.
    Object::Destroy(enemy);
    Whirlslash();
    Tap();
    // The stage ends at z = -20. A run stops at such an edge, but this push does not.
    EXPECT_TRUE(FramesUntil([&] { return Position().z < -20.2f; }, 60)) << "a plain motion carries the body off the stage";
    EXPECT_EQ(Playing(), "KnockBack");
    EXPECT_EQ(drops, 0) << "the drop is seen after the motion";
    UntilNot("KnockBack");
    EXPECT_EQ(Playing(), "Fall");
    EXPECT_EQ(drops, 1);
}

TEST_F(PlayerStateMachine, ADropFallsFiresItsSignalOnceAndTakesNoMoreInput) {
    Spawn();
    Object::Destroy(floor);
    Frames(2);
    EXPECT_EQ(drops, 0) << "the drop is looked at between passes, and the idle player is in none";
    Tap(); // its combo ends at once on the drop
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Playing(), "Fall");
    // Taken after the drop, so the distances below belong to the fall alone.
    const Vector3 dropped = Position();
    StartDrag(200, 0);
    Frames(30);
    Tap();
    Whirlslash();
    Frames(30);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Playing(), "Fall");
    const Vector3 fell = Position() - dropped;
    EXPECT_LT(fell.y, -1.0f);
    EXPECT_GT(fell.z, 0.5f) << "still drifting along its facing, not along the drag";
    EXPECT_NEAR(fell.x, 0.0f, 0.05f);
}

TEST_F(PlayerStateMachine, TheGoalLatchEndsTheLoopAtTheEndOfThePassWithoutAMotion) {
    Spawn();
    Goal();
    Frames(3);
    Tap(); // a pass starts, but its combo ends at once on the latched goal
    EXPECT_FALSE(player->isAttacking());
    // Which motion is left playing does not matter here, only that the later drag does not change
    // it.
    const std::string after = Playing();
    Frames(30);
    StartDrag(0, 200);
    Frames(10);
    EXPECT_LT(Speed(), 0.01f) << "the loop is over";
    EXPECT_EQ(Playing(), after);
}

TEST_F(PlayerStateMachine, TheGoalSequenceTurnsAfterTheIdleOr0Point25SecondsAndDancesFacingBack) {
    struct Case {
        const char* name;
        float idleSpeed; // the idle lasts 2 s at speed 1
        int framesBeforeTurn;
    };
    // The turn waits for whichever comes first: 0.25 s is 15 frames, and an idle of 2 s at speed
    // 20 ends after 0.1 s, or 6 frames.
    for (const Case& c : {Case{"long idle: 0.25 s", 1.0f, 15}, Case{"short idle: its end", 20.0f, 6}}) {
        SCOPED_TRACE(c.name);
        Spawn();
        timeline->idle().SetSpeed(c.idleSpeed);
        const Quaternion facing = root->transform().rotation();
        CancellationTokenSource cts;
        auto sequence = player->PlayGoalSequence(cts.Token());
        // Looks two frames before the expected start, at frame 13 or 4, and then shortly after it,
        // at frame 17 or 10.
        Frames(c.framesBeforeTurn - 2);
        EXPECT_LT(Quaternion::Angle(root->transform().rotation(), facing), 0.5f) << "not turning yet";
        Frames(c.framesBeforeTurn <= 6 ? 6 : 4);
        EXPECT_GT(Quaternion::Angle(root->transform().rotation(), facing), 0.5f) << "turning";
        Frames(60);
        EXPECT_NEAR(Vector3::Dot(root->transform().forward(), Vector3(0, 0, -1)), 1.0f, 1e-3f) << "Euler (0, 180, 0)";
        Frames(16);
        EXPECT_EQ(Playing(), "Dance");
        EXPECT_FALSE(sequence.IsCompleted());
        ASSERT_TRUE(FramesUntil([&] { return sequence.IsCompleted(); }, 150));
        EXPECT_FALSE(sequence.IsCanceled());
        Object::Destroy(root);
        Frame();
    }
}

TEST_F(PlayerStateMachine, CancellingTheGoalSequenceStopsTheTurnWhereItIs) {
    Spawn();
    CancellationTokenSource cts;
    auto sequence = player->PlayGoalSequence(cts.Token());
    // 45 frames reach 30 past the 0.25 s wait, so the turn has begun. The rotation is read right
    // after the cancel, with no frame between.
    Frames(45);
    cts.Cancel();
    const Quaternion stopped = root->transform().rotation();
    Frames(60);
    EXPECT_LT(Quaternion::Angle(root->transform().rotation(), stopped), 1e-3f);
    EXPECT_TRUE(sequence.IsCanceled());
}
