/*
 * Steps the engine through frames of chosen length and compares the moved value, the completed
 * loop count and the order of callbacks. A tween is created and configured, then advances as
 * Frames runs, while Goto and Kill act on it at once. Record turns callbacks into strings in the
 * shared events list, so one vector comparison shows both which callbacks came and in what order.
 * The explicit frame lengths are 0.125 and 0.25, whose sums are exact in binary, so a tween's end
 * falls exactly on a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::RuntimeTest {
protected:
    TweenTest() { target = &SceneObject::Create("Target")->transform(); }

    // Records every callback of `tween` as its name and the completed loops at that moment.
    void Record(const std::shared_ptr<Tween>& tween) {
        // The callbacks are stored on the tween, so capturing a shared pointer would let the tween
        // keep itself alive. The locked pointer is used unchecked, which requires the tween to be
        // alive whenever it raises a callback.
        std::weak_ptr<Tween> weak = tween;
        auto note = [this, weak](std::string name) {
            return [this, weak, name] { events.push_back(name + std::to_string(weak.lock()->CompletedLoops())); };
        };
        tween->OnStart(note("start")).OnPlay(note("play")).OnPause(note("pause"));
        tween->OnStepComplete(note("step")).OnComplete(note("complete")).OnKill(note("kill"));
    }

    Transform* target;
    std::vector<std::string> events;
};

TEST(Ease, LinearAndTheOutQuadDefault) {
    EXPECT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    // OutQuad is 1 - (1 - t)^2, so 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    // Input is limited to 0..1 before the curve is applied: the bare formula would give -3 for -1
    // and fall back to 0 for 2.
    EXPECT_EQ(Evaluate(Ease::OutQuad, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::OutQuad, 2.0f), 1.0f);
}

TEST_F(TweenTest, MovesTheWorldHeightWithItsEasingFromTheNextFrame) {
    target->SetPosition({1, 5, 2});
    auto tween = Tweens::MoveY(*target, 15, 1.0f);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    tween->SetEase(Ease::Linear);
    EXPECT_EQ(target->position().y, 5.0f) << "nothing moves before the first update";
    // Half of the second has passed, so the linear height is 5 + 10 * 0.5 = 10. The default
    // OutQuad would already be at 12.5.
    Frames(4, 0.125f);
    EXPECT_NEAR(target->position().y, 10.0f, 1e-4f);
    EXPECT_EQ(target->position().x, 1.0f);
    EXPECT_EQ(target->position().z, 2.0f);
    Frames(4, 0.125f);
    // Exact equality is meant here: the last update must land on the end value itself, with no
    // rounding left over.
    EXPECT_EQ(target->position().y, 15.0f);
    EXPECT_FALSE(tween->IsActive()) << "completed tweens are killed";
}

TEST_F(TweenTest, ANaturalEndRaisesStepCompleteThenCompleteThenKill) {
    auto tween = Tweens::MoveX(*target, 1, 0.5f);
    Record(tween);
    // One second is twice the tween's length, so the extra frames also show that nothing is raised
    // after the kill.
    Frames(8, 0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "play0", "step1", "complete1", "kill1"}));
}

TEST_F(TweenTest, LoopsCountAndStepCompleteEachPass) {
    auto tween = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f);
    tween->SetLoops(3);
    Record(tween);
    // With true the duration covers the loops as well: 3 * 0.5 = 1.5 s.
    EXPECT_EQ(tween->Duration(true), 1.5f);
    Frames(5, 0.25f); // 1.25 s: two passes
    EXPECT_EQ(tween->CompletedLoops(), 2);
    // The total is now 2.25 s, past the 1.5 s end. The last pass raises its step before complete,
    // and both already count 3 loops.
    Frames(4, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "play0", "step1", "step2", "step3", "complete3", "kill3"}));
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndRestartFromTheStart) {
    float value = 0;
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    tween->SetEase(Ease::Linear).SetLoops(-1);
    Frames(10, 0.25f); // 2.5 s
    EXPECT_EQ(tween->CompletedLoops(), 2);
    // Half a second into the third pass gives 10 * 0.5 = 5. The getter reads the same variable the
    // setter writes, so each pass has to use the start value 0 taken at the beginning, not the
    // current one.
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    tween->Complete();
    EXPECT_TRUE(tween->IsActive()) << "an endless tween cannot complete";
    EXPECT_EQ(tween->Duration(true), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, PauseAndPlayRaiseTheirCallbacksAndHoldTheValue) {
    auto tween = Tweens::MoveY(*target, 10, 1.0f);
    tween->SetEase(Ease::Linear);
    Record(tween);
    Frames(2, 0.25f);
    tween->Pause();
    // The repeated Pause, like the repeated Play below, changes nothing and must raise no second
    // callback. Resuming raises play again but not start.
    tween->Pause();
    Frames(4, 0.25f);
    EXPECT_NEAR(target->position().y, 5.0f, 1e-4f);
    tween->Play();
    tween->Play();
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "play0", "pause0", "play0"}));
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto stopped = Tweens::MoveX(*target, 10, 1.0f);
    Record(stopped);
    Frames(2, 0.25f);
    // The position is stored, not computed, because this tween keeps its default easing.
    const float x = target->position().x;
    stopped->Kill();
    Frames(2, 0.25f);
    EXPECT_EQ(target->position().x, x);
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "play0", "kill0"}));

    events.clear();
    auto completed = Tweens::MoveZ(*target, 4, 1.0f);
    Record(completed);
    // Killed before its first frame, the tween jumps to its end and raises complete and kill, but
    // no start, play or step. The finished loop is counted first, hence the 1.
    completed->Kill(true);
    EXPECT_EQ(target->position().z, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete1", "kill1"}));
    completed->Kill(true);
    EXPECT_EQ(events.size(), 2u) << "a killed tween does nothing more";
}

TEST_F(TweenTest, GotoPlacesTheValueAndTheLoopsAndReachingTheEndCompletes) {
    float value = 0;
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    tween->SetEase(Ease::Linear).SetLoops(2);
    Record(tween);
    // With 1 s passes, 1.5 s means one finished loop and half of the second, so the value is 5.
    // Jumping there raises no callback.
    tween->Goto(1.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_EQ(tween->CompletedLoops(), 1);
    // The end of the second pass is also the end of the tween, so the value stays at 10 and does
    // not wrap to the start of another pass.
    tween->Goto(2.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete2", "kill2"}));
}

TEST_F(TweenTest, OwnTimeScaleAndRealTime) {
    auto fast = Tweens::MoveX(*target, 1, 1.0f);
    fast->SetEase(Ease::Linear).SetTimeScale(2.0f);
    Time::SetTimeScale(0.5f);
    auto* other = &SceneObject::Create("Other")->transform();
    auto real = Tweens::MoveX(*other, 1, 1.0f);
    real->SetEase(Ease::Linear).SetUpdate(true);
    Frames(2, 0.25f); // 0.25 s of scaled time, 0.5 s of real time
    // The tween's own scale multiplies the global one: 0.5 s * 0.5 * 2 = 0.5 s. The other tween
    // ignores the global scale and also reaches 0.5.
    EXPECT_NEAR(target->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(other->position().x, 0.5f, 1e-4f);
    // The scale is static state, so it is put back. A failed EXPECT does not leave the test, so
    // this line is still reached.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, RotatesByTheShortestWay) {
    target->SetEulerAngles({0, 350, 0});
    auto tween = Tweens::Rotate(*target, {0, 10, 0}, 1.0f);
    tween->SetEase(Ease::Linear);
    Frames(2, 0.25f);
    // Halfway from 350 to 10 degrees the short way is 0, not 180.
    EXPECT_NEAR(Quaternion::Angle(target->rotation(), Quaternion::identity()), 0.0f, 0.05f);
}

TEST_F(TweenTest, ADestroyedTargetKillsTheTween) {
    auto tween = Tweens::MoveX(*target, 1, 1.0f);
    Object::Destroy(&target->sceneObject());
    EXPECT_NO_THROW(Frames(3));
    EXPECT_FALSE(tween->IsActive());
    // Completing or moving a tween whose target went before it ever ran kills it quietly too.
    auto* third = &SceneObject::Create("Third")->transform();
    auto late = Tweens::MoveX(*third, 1, 1.0f);
    late->Pause(); // a paused tween does not notice its target go
    Object::Destroy(&third->sceneObject());
    Frame();
    // Kill(true) would normally write the end value first. With the target gone it has to skip
    // that write and still end the tween.
    EXPECT_NO_THROW(late->Kill(true));
    EXPECT_FALSE(late->IsActive());
}

TEST_F(TweenTest, AwaitEndEndsWithTheTweenAndCancellationStopsItWhereItIs) {
    auto ending = Tweens::MoveX(*target, 1, 0.25f);
    auto wait = ending->AwaitEnd();
    Frames(3, 0.125f);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.IsFaulted());

    auto* other = &SceneObject::Create("Other")->transform();
    auto cut = Tweens::MoveX(*other, 10, 1.0f);
    cut->SetEase(Ease::Linear);
    CancellationTokenSource source;
    auto cancelled = cut->AwaitEnd(source.Token());
    Frames(2, 0.25f);
    // Cancelling acts at once, with no frame in between: the task is cancelled and the tween
    // killed without jumping to its end.
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(cut->IsActive());
    // These frames would carry a live tween on to 10. The value stays at 5, where the first 0.5 s
    // left it.
    Frames(2, 0.25f);
    EXPECT_NEAR(other->position().x, 5.0f, 1e-4f);
}

} // namespace
