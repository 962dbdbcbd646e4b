/*
 * Checks the PlayTask overloads, which start an animation and return a task that completes when
 * the state's end event fires. Depending on the overload the result is the clip, the transition or
 * the state that was played. Some tests reach the end by running frames, others invoke the end
 * event by hand to control its timing. The sliding arm makes the applied pose readable as one
 * number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/ClipTransition.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Foundation/AnimationPlayerExtensions.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using Vortane::AnimationPlayerExtensions;

namespace {

// Makes a clip that moves the arm's x evenly from 0 to 4 over its length, so the pose shows how
// far playback has come.
std::shared_ptr<AnimationClip> Slide(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->bones.push_back({"Arm", {{0.0f, length}, {{0, 0, 0}, {4, 0, 0}}}, {}, {}});
    return clip;
}

class AwaitablePlays : public testing_support::RuntimeTest {
protected:
    AwaitablePlays() {
        auto* root = SceneObject::Create("Character");
        // The name has to match the bone name in the clip, which is how the curve finds this
        // object.
        arm = SceneObject::Create("Arm", &root->transform());
        player = root->AddComponent<AnimationPlayer>();
    }
    SceneObject* arm;
    AnimationPlayer* player;
};

TEST_F(AwaitablePlays, ANonLoopingTransitionCompletesAtItsEndWithTheTransitionAndHoldsTheLastFrame) {
    ClipTransition fall(Slide(0.5f, false), 0.0f);
    auto task = AnimationPlayerExtensions::PlayTask(*player, fall);
    EXPECT_FALSE(task.IsCompleted()) << "returns before any frame";
    EXPECT_EQ(arm->transform().localPosition().x, 0.0f);
    // Four frames of 0.125 s add up to exactly the clip's 0.5 s, so the end is reached on the last
    // of them.
    Frames(4, 0.125f);
    ASSERT_TRUE(task.IsCompleted());
    // The result is the address of the caller's transition, so that object must stay alive for as
    // long as the result is used.
    EXPECT_EQ(task.GetResult(), &fall);
    AnimationState* state = player->TryGetState(fall.key());
    EXPECT_FALSE(state->isPlaying());
    EXPECT_EQ(state->weight(), 1.0f);
    // Another clip length passes to show that time, weight and pose stay fixed after the end.
    Frames(4, 0.125f);
    EXPECT_EQ(state->time(), 0.5f) << "held";
    EXPECT_EQ(arm->transform().localPosition().x, 4.0f) << "the last frame's pose stays";
}

TEST_F(AwaitablePlays, ALoopingClipCompletesAtItsFirstEndAndPlaysOn) {
    auto run = Slide(0.5f, true);
    auto task = AnimationPlayerExtensions::PlayTask(*player, run);
    Frames(3, 0.125f);
    EXPECT_FALSE(task.IsCompleted());
    // The time goes from 0.375 to 0.5 s here, which is the first end of the loop.
    Frame(0.125f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), run);
    Frames(2, 0.125f);
    EXPECT_TRUE(player->TryGetState(AnimationKey(run.get()))->isPlaying());
    // A looping state's time runs on past the clip's length: 0.5 + 0.25 = 0.75, not 0.25.
    EXPECT_NEAR(player->TryGetState(AnimationKey(run.get()))->time(), 0.75f, 1e-5f);
}

TEST_F(AwaitablePlays, ALaterEndKeepsTheFirstValueAndEarlierHandlersRunFirst) {
    auto clip = Slide(0.5f, false);
    AnimationState& state = player->GetOrCreateState(clip);
    std::vector<int> order;
    state.events().OnEnd().Add([&] { order.push_back(1); });
    // PlayTask adds its own handler between the two of the test, and must neither replace the
    // earlier one nor block the later one.
    auto first = AnimationPlayerExtensions::PlayTask(*player, &state);
    state.events().OnEnd().Add([&] { order.push_back(3); });
    state.events().OnEnd().Invoke();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.GetResult(), &state);
    // The first end stopped the state, so it is set playing again to show that the second end
    // stops it once more. The task is already complete and must accept this second end without
    // changing its result.
    state.SetIsPlaying(true);
    state.events().OnEnd().Invoke();
    EXPECT_EQ(first.GetResult(), &state);
    EXPECT_FALSE(state.isPlaying()) << "the handler stays and holds the pose again";
    // Both test handlers run on each invocation, in the order they were added, so an end event
    // does not use them up.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(AwaitablePlays, EachOverloadPlaysWithItsFadeAndCompletesWithItsValue) {
    auto clip = Slide(0.5f, false);
    int keyObject = 0;
    // The address of a local variable serves as a unique key for this state.
    AnimationState& keyed = player->CreateState(AnimationKey(&keyObject), Slide(0.5f, false));
    ClipTransition transition(Slide(0.5f, false), 0.0f);

    auto byClip = AnimationPlayerExtensions::PlayTask(*player, clip, 0.25f, FadeMode::FixedSpeed);
    Frame(0.125f);
    // Half of the 0.25 s fade has passed, so the weight is 0.5. Without the fade it would already
    // be 1.
    EXPECT_NEAR(player->TryGetState(AnimationKey(clip.get()))->weight(), 0.5f, 1e-5f) << "the fade was passed on";
    auto byKey = AnimationPlayerExtensions::PlayTask(*player, AnimationKey(&keyObject), 0.0f, FadeMode::FixedSpeed);
    auto byTransition = AnimationPlayerExtensions::PlayTask(*player, transition, 0.0f, FadeMode::FixedDuration);
    AnimationState* transitionState = player->TryGetState(transition.key());
    // This is the second task on the same state, so one end event has to complete both.
    auto byState = AnimationPlayerExtensions::PlayTask(*player, &keyed, 0.5f, FadeMode::FromStart);
    // Three end events finish four tasks. Invoking them by hand avoids waiting while the fades
    // overlap.
    for (AnimationState* s : {&keyed, transitionState, player->TryGetState(AnimationKey(clip.get()))}) {
        s->SetIsPlaying(true);
        s->events().OnEnd().Invoke();
    }
    EXPECT_EQ(byClip.GetResult(), clip);
    EXPECT_EQ(byKey.GetResult(), &keyed);
    EXPECT_EQ(byTransition.GetResult(), &transition);
    EXPECT_EQ(byState.GetResult(), &keyed);
}

TEST_F(AwaitablePlays, TheStateAndKeyOverloadsWithoutAFadePlayAtOnce) {
    int keyObject = 0;
    AnimationState& keyed = player->CreateState(AnimationKey(&keyObject), Slide(0.25f, false));
    auto byKey = AnimationPlayerExtensions::PlayTask(*player, AnimationKey(&keyObject));
    EXPECT_EQ(keyed.weight(), 1.0f);
    Frames(2, 0.125f);
    ASSERT_TRUE(byKey.IsCompleted());
    EXPECT_EQ(byKey.GetResult(), &keyed);
    AnimationState& other = player->GetOrCreateState(Slide(0.25f, false));
    auto byState = AnimationPlayerExtensions::PlayTask(*player, &other);
    // Without a fade the new state takes full weight and the previous one drops to 0 before
    // another frame runs.
    EXPECT_EQ(other.weight(), 1.0f);
    EXPECT_EQ(keyed.weight(), 0.0f);
    Frames(2, 0.125f);
    EXPECT_EQ(byState.GetResult(), &other);
}

TEST_F(AwaitablePlays, AStateThatNeverEndsLeavesTheTaskPending) {
    auto clip = Slide(0.5f, false);
    auto task = AnimationPlayerExtensions::PlayTask(*player, clip);
    player->TryGetState(AnimationKey(clip.get()))->SetSpeed(0.0f);
    // This is 2.5 s, five times the clip's length, but at speed 0 the state's time never reaches
    // the end. There is no timeout, so code awaiting such a task keeps waiting.
    Frames(20, 0.125f);
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace
