/*
 * Drives PlayerTimeline::PlayTask on the shared player stage and checks how far a motion carries
 * the body, what it plays and how it ends. The tests spawn the player, pick a combo or rewrite the
 * whirlslash with a known curve and offset, start the task and step frames by hand. They then
 * compare the body's position, the animation state or the director with what the motion should
 * have done.
 */
#include "Engine/Core/Time.h"
#include "Engine/Timeline/PlayState.h"
#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {

class PlayerMotion : public PlayerStage {
protected:
    /// The whirlslash re-authored with `curve` and `offsetZ`.
    PlayerTimeline::Data& Whirlslash(AnimationCurve curve, float offsetZ) {
        // Overwrites the timeline's own record, keeping its transition and director, so the new
        // curve and offset stay in force until the next call.
        auto& data = timeline->whirlslash();
        data = PlayerTimeline::Data(data.transition(), std::move(curve), offsetZ, 0.0f, data.playableDirector());
        return data;
    }
    /// Steps until `task` completes (at most ten seconds).
    template <class T>
    void Await(Task<T>& task) {
        // The assertion returns from this helper only: after a timeout the test is marked failed
        // but its remaining lines still run.
        ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    }
};

} // namespace

TEST_F(PlayerMotion, AMotionCarriesTheBodyOffsetZTimesTheCurvesRiseAlongItsStartFacing) {
    Spawn();
    controller->LookRotation({1.0f, 0.0f, 0.0f});
    const Vector3 start = Position();
    // The curve rises from 0 to 1 in 0.8 seconds, or 48 frames, so an offset of 2 carries the body
    // 2 units along +X, and the turn after 10 frames comes mid-motion.
    auto task = timeline->PlayTask(Whirlslash(AnimationCurve::Linear(0.0f, 0.0f, 0.8f, 1.0f), 2.0f), false, {});
    Frames(10);
    controller->LookRotation({0.0f, 0.0f, -1.0f}); // facing elsewhere later changes nothing
    Await(task);
    const Vector3 moved = Position() - start;
    EXPECT_NEAR(moved.x, 2.0f, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.01f);
    EXPECT_EQ(task.GetResult(), &timeline->whirlslash().transition()) << "the value is the transition played";
    const Vector3 ended = Position();
    Frames(10);
    EXPECT_NEAR((Position() - ended).magnitude(), 0.0f, 1e-4f) << "the steps stop with the animation";
}

TEST_F(PlayerMotion, FramesWithoutScaledTimeTakeNoStepAndTheMotionStillArrives) {
    Spawn();
    const Vector3 start = Position();
    // A plain motion: its step goes straight to the character controller, which refuses what is not finite.
    auto task = timeline->PlayTask(Whirlslash(AnimationCurve::Linear(0.0f, 0.0f, 0.8f, 1.0f), 2.0f), false, {});
    Frames(10);
    Time::SetTimeScale(0.0f);
    const Vector3 paused = Position();
    Frames(5);
    EXPECT_EQ(Position(), paused) << "no velocity to step by";
    // Scaled time has to run again before the wait, or the motion could not advance and the wait
    // would reach its frame limit.
    Time::SetTimeScale(1.0f);
    Await(task);
    EXPECT_NEAR((Position() - start).z, 2.0f, 0.05f) << "no step was lost to an undefined velocity";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerMotion, AFlatMotionPlaysItsAnimationAndDirectorWithoutMovingTheBody) {
    Spawn();
    struct Case {
        const char* name;
        AnimationCurve curve;
        float offsetZ;
    };
    // Travel is offset times rise, and each case zeroes one factor: 0 x 1, then 2 x 0. The
    // constant 0.5 also shows that the curve's value does not count, as that would give 2 x 0.5 =
    // 1.
    for (const Case& c : {Case{"offsetZ 0", AnimationCurve::Linear(0.0f, 0.0f, 0.8f, 1.0f), 0.0f},
                          Case{"flat curve", AnimationCurve::Constant(0.0f, 0.8f, 0.5f), 2.0f}}) {
        SCOPED_TRACE(c.name);
        const Vector3 start = Position();
        auto& data = Whirlslash(c.curve, c.offsetZ);
        auto task = timeline->PlayTask(data, true, {});
        Frames(5);
        EXPECT_EQ(Playing(), "Whirlslash");
        ASSERT_NE(data.playableDirector(), nullptr);
        EXPECT_EQ(data.playableDirector()->state(), PlayState::Playing);
        Await(task);
        EXPECT_NEAR((Position() - start).magnitude(), 0.0f, 1e-3f);
        EXPECT_NE(data.playableDirector()->state(), PlayState::Playing) << "stopped with the animation";
    }
}

TEST_F(PlayerMotion, CancellingStopsTheDirectorAtOnceAndEndsTheMotionCancelled) {
    Spawn();
    auto& data = timeline->combos()[0];
    CancellationTokenSource cts;
    auto task = timeline->PlayTask(data, true, cts.Token());
    Frames(5);
    ASSERT_EQ(data.playableDirector()->state(), PlayState::Playing);
    cts.Cancel();
    // Read with no frame stepped since the cancel, so the director has to stop within Cancel
    // itself.
    EXPECT_NE(data.playableDirector()->state(), PlayState::Playing);
    EXPECT_TRUE(task.IsCanceled());
    const Vector3 stopped = Position();
    Frames(10);
    EXPECT_NEAR((Position() - stopped).magnitude(), 0.0f, 1e-4f) << "no further steps";
}

TEST_F(PlayerMotion, PlayingAMotionAgainWhileItsClipPlaysRestartsIt) {
    Spawn();
    auto& data = timeline->combos()[1];
    auto first = timeline->PlayTask(data, true, {});
    Frames(15);
    auto* state = animation->currentState();
    // Fifteen frames are about 0.25 seconds, far enough in that the near-zero time below can only
    // come from a restart.
    ASSERT_GT(state->time(), 0.2f);
    auto again = timeline->PlayTask(data, true, {});
    EXPECT_EQ(animation->currentState(), state);
    EXPECT_LT(state->time(), 1e-4f) << "from its first frame";
}

TEST_F(PlayerMotion, SafeMotionsStopAtTheStageEdgeWherePlainOnesCarryTheBodyOver) {
    struct Case {
        const char* name;
        bool safe;
        bool over;
    };
    // The floor is 40 long and centred on z = 0, so it ends at z = 20; from 19, an offset of 3
    // leads to 22, past the edge.
    Spawn({0.0f, 0.0f, 19.0f});
    for (const Case& c : {Case{"safe", true, false}, Case{"plain", false, true}}) {
        SCOPED_TRACE(c.name);
        root->transform().SetPosition({0.0f, 0.0f, 19.0f});
        Physics::SyncTransforms();
        controller->LookRotation({0.0f, 0.0f, 1.0f});
        auto task = timeline->PlayTask(Whirlslash(AnimationCurve::Linear(0.0f, 0.0f, 0.8f, 1.0f), 3.0f), c.safe, {});
        Await(task);
        EXPECT_EQ(Position().z > 20.0f, c.over) << Position().z;
    }
}
