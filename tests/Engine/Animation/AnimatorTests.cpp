/*
 * Drives an Animator through a small controller and reads the result back as AnimatorStateInfo.
 * The fixture gives each test a fresh animator with one looping and one non-looping state; the
 * tests then call Play, change speed or time scale, and step frames. States are matched by hash,
 * either of the full path "Base Layer.Name" or of the short name. Normalized time is elapsed time
 * divided by the state's length, so the expected values follow from the lengths set in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Animation/Animator.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public testing_support::RuntimeTest {
protected:
    AnimatorTest() {
        controller = std::make_shared<RuntimeAnimatorController>();
        controller->name = "Enemy";
        // The order of these two calls matters: the first state added is the one the animator
        // starts in, and the tests count on that being Idle.
        controller->AddState("Idle", 2.0f, true);
        controller->AddState("Attack", 0.5f, false);
        animator = SceneObject::Create("Enemy")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    std::shared_ptr<RuntimeAnimatorController> controller;
    Animator* animator = nullptr;
};

TEST(AnimatorHash, IsFnv1aOfTheBytes) {
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("")), 0x811C9DC5u);
    // One FNV-1a step xors the byte into the running hash and then multiplies by the prime:
    // (0x811C9DC5 ^ 0x61) * 0x01000193 gives 0xE40C292C in 32 bits. The cast compares bit
    // patterns, whatever the sign of the returned value.
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("a")), 0xE40C292Cu);
    EXPECT_NE(Animator::StringToHash("Base Layer.Idle"), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, StartsInTheFirstStateAndPlaysByEitherHash) {
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);

    animator->Play(Animator::StringToHash("Base Layer.Attack"), 0, 0.4f);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Attack"));
    EXPECT_EQ(info.normalizedTime, 0.4f);
    EXPECT_FALSE(info.loop);

    animator->Play(Animator::StringToHash("Idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Play takes layer -1, although reading the state of layer -1 throws, as the next test shows.
    animator->Play("Attack", -1, 0.75f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);

    // Another animator sharing the controller starts the same state where this one is.
    const auto state = animator->GetCurrentAnimatorStateInfo(0);
    auto* copy = SceneObject::Create("Piece")->AddComponent<Animator>();
    copy->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
    copy->Play(state.fullPathHash, 0, state.normalizedTime);
    EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).fullPathHash, state.fullPathHash);
    EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, UnknownStatesAndOtherLayers) {
    animator->Play("Attack", 0, 0.5f);
    // An unknown name is logged as a warning and leaves both the current state and its time as
    // they were.
    animator->Play("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.Play"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    for (int layer : {1, -1, 5}) {
        try {
            animator->GetCurrentAnimatorStateInfo(layer);
            ADD_FAILURE() << layer;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "layer");
        }
    }
    EXPECT_THROW(animator->Play("Idle", 1), ArgumentOutOfRangeException);

    auto* bare = SceneObject::Create("Bare")->AddComponent<Animator>();
    // Without a controller the reported hash is 0, and Play neither throws nor changes that.
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
    bare->Play("Idle");
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
}

TEST_F(AnimatorTest, NormalizedTimeAdvancesWithScaledTimeAndSpeed) {
    Frames(5, 0.1f); // 0.5 s of a 2 s state
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);

    animator->SetSpeed(2.0f);
    Frames(10, 0.1f); // 1 s at double speed: one more pass; a looping state keeps counting
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);

    // The speed is still 2 here, so the unchanged time below comes from the zero time scale alone.
    animator->Play("Attack", 0, 0.0f);
    Time::SetTimeScale(0.0f);
    Frames(3, 0.1f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Time::SetTimeScale(1.0f);
    animator->SetSpeed(1.0f);
    Frames(1, 0.1f);
    // One frame of 0.1 s in a 0.5 s state is 0.1 / 0.5 = 0.2.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);

    animator->SetEnabled(false);
    // A disabled animator keeps its place: a counted frame would have moved it to 0.4.
    Frames(1, 0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
}

} // namespace
