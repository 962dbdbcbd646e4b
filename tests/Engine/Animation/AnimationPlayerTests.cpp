/*
 * Checks how AnimationPlayer turns clips into poses. Play returns the state kept for a clip, fades
 * shift weight between states, and each evaluation writes the weighted result to the objects that
 * the clip's paths name below the player's object. Time advances in two ways: Frame and Frames run
 * whole runtime frames, while Evaluate moves the player alone by the seconds given. End events and
 * weights are therefore checked only after one of these has run, except where a test invokes the
 * handlers itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/ClipTransition.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/UI/CanvasGroup.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// A clip that moves `path` along x from 0 to `distance` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const std::string& path, float distance, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Slide";
    clip->length = length;
    clip->loop = loop;
    BoneCurves bone;
    bone.path = path;
    // Times and values are parallel lists, one value for each time. With distance 4 and length 1,
    // the bone is at x = 2 after half a second.
    bone.translation = {{0.0f, length}, {{0, 0, 0}, {distance, 0, 0}}};
    clip->bones.push_back(bone);
    return clip;
}

class AnimationPlayerTest : public testing_support::RuntimeTest {
protected:
    AnimationPlayerTest() {
        root = SceneObject::Create("Character");
        // Clip paths are resolved by object name from the player's object, so this child must keep
        // the name "Bone" for the clips made by Slide to find it.
        bone = SceneObject::Create("Bone", &root->transform());
        player = root->AddComponent<AnimationPlayer>();
    }
    SceneObject* root;
    SceneObject* bone;
    AnimationPlayer* player;
};

TEST_F(AnimationPlayerTest, AThreeBoneClipMovesTheBonesAndTheBakedMeshFollows) {
    // Chain Hips -> Spine -> Head, one vertex on each bone, each bound at the bone's rest place.
    auto* hips = SceneObject::Create("Hips", &root->transform());
    auto* spine = SceneObject::Create("Spine", &hips->transform());
    auto* head = SceneObject::Create("Head", &spine->transform());
    spine->transform().SetLocalPosition({0, 1, 0});
    head->transform().SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    mesh->SetIndices({0, 1, 2}, 0);
    std::vector<BoneWeight> weights(3);
    for (int i = 0; i < 3; ++i) {
        weights[static_cast<std::size_t>(i)].boneIndex0 = i;
        weights[static_cast<std::size_t>(i)].weight0 = 1.0f;
    }
    mesh->SetBoneWeights(weights);
    // A bind pose is the inverse of the bone's rest placement and takes a vertex from mesh space
    // into bone space. Each vertex sits on its bone, so it lands on the bone's origin and the
    // baked vertex equals the bone's current position.
    mesh->SetBindposes({Matrix4x4::Translate({0, 0, 0}).inverse(), Matrix4x4::Translate({0, 1, 0}).inverse(),
                        Matrix4x4::Translate({0, 2, 0}).inverse()});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetBones({&hips->transform(), &spine->transform(), &head->transform()});

    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    // The tracks after the path are translation, rotation and scale. An empty track leaves that
    // part of the transform alone, which is why the spine stays one unit above the hips while it
    // turns.
    BoneCurves h{"Hips", {{0, 1}, {{0, 0, 0}, {0, 0, 2}}}, {}, {}};
    BoneCurves s{"Hips/Spine", {}, {{0, 1}, {Quaternion::identity(), Quaternion::Euler(0, 0, 90)}}, {}};
    BoneCurves d{"Hips/Spine/Head", {}, {}, {{0, 1}, {Vector3::one(), {2, 2, 2}}}};
    clip->bones = {h, s, d};
    player->Play(clip);
    Frames(60); // one second of animation phases

    EXPECT_EQ(hips->transform().localPosition(), Vector3(0, 0, 2));
    EXPECT_NEAR(Quaternion::Angle(spine->transform().localRotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.05f);
    EXPECT_EQ(head->transform().localScale(), Vector3(2, 2, 2));
    Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.vertices().size(), 3u);
    // Hips at (0, 0, 2); the spine turned 90 degrees about z puts the head one unit along -x.
    EXPECT_EQ(baked.vertices()[0], Vector3(0, 0, 2));
    EXPECT_EQ(baked.vertices()[1], Vector3(0, 1, 2));
    // The spine is at (0, 1, 2), and its turn carries the head's offset (0, 1, 0) to (-1, 0, 0).
    // The head's scale has no effect, as its vertex lies on the bone's origin.
    EXPECT_EQ(baked.vertices()[2], Vector3(-1, 1, 2));
}

TEST_F(AnimationPlayerTest, ACrossFadeMovesTheWeightsOverTheFadeDuration) {
    auto a = Slide("Bone", 10, 10, true);
    auto b = Slide("Bone", -10, 10, true);
    AnimationState* first = player->Play(a);
    Frame(0.1f);
    AnimationState* second = player->Play(b, 0.5f);
    struct Step {
        float seconds, first, second;
    };
    // Fixed speed: 2 weight per second each way.
    for (const Step s : {Step{0.1f, 0.8f, 0.2f}, Step{0.15f, 0.5f, 0.5f}, Step{0.25f, 0.0f, 1.0f}}) {
        // The steps add up: 0.1 s at 2 per second gives 0.2, another 0.15 s gives 0.5, and the
        // last 0.25 s completes the fade at 1.
        player->Evaluate(s.seconds);
        EXPECT_NEAR(first->weight(), s.first, 1e-5f);
        EXPECT_NEAR(second->weight(), s.second, 1e-5f);
    }
    EXPECT_FALSE(first->isPlaying()) << "a state faded out to 0 stops";
    EXPECT_TRUE(player->IsPlaying(b));
    EXPECT_FALSE(player->IsPlaying(a));
}

TEST_F(AnimationPlayerTest, HalfwayThroughAFadeThePoseIsTheWeightedBlend) {
    auto right = Slide("Bone", 4, 1, false);
    auto left = Slide("Bone", -4, 1, false);
    // A state that is not playing keeps its time but still counts in the blend, so the pose to be
    // mixed stays fixed while the fade goes on.
    player->Play(right)->SetIsPlaying(false);
    player->GetOrCreateState(right).SetTime(1.0f); // held at x = 4
    player->Play(left, 1.0f)->SetIsPlaying(false);
    player->GetOrCreateState(left).SetTime(1.0f); // held at x = -4
    player->Evaluate(0.25f);
    // 0.75 * 4 + 0.25 * -4
    EXPECT_NEAR(bone->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimationPlayerTest, FixedDurationFadesReachTheTargetInExactlyTheDuration) {
    auto a = Slide("Bone", 1, 10, true);
    auto b = Slide("Bone", 1, 10, true);
    player->Play(a);
    AnimationState* second = player->Play(b, 1.0f);
    player->Evaluate(0.5f);
    // Fixed duration spreads the missing 0.5 over the full second. Half a second adds 0.25 and
    // gives 0.75, where the earlier fade's speed of 1 per second would already have reached 1.
    AnimationState* back = player->Play(a, 1.0f, FadeMode::FixedDuration); // from 0.5 to 1 in 1 s
    player->Evaluate(0.5f);
    EXPECT_NEAR(back->weight(), 0.75f, 1e-5f);
    EXPECT_NEAR(second->weight(), 0.25f, 1e-5f);
}

TEST_F(AnimationPlayerTest, ANonLoopingStateRaisesItsEndOnceAndAgainAfterARestart) {
    auto clip = Slide("Bone", 1, 0.5f, false);
    AnimationState* state = player->Play(clip);
    int ends = 0;
    state->events().OnEnd().Add([&] { ++ends; });
    // The second of frames is twice the clip's length, so an end raised again while the last frame
    // is held would show up in the count.
    Frames(20, 0.05f); // 1 s: passes the end once
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(bone->transform().localPosition().x, 1.0f, 1e-5f) << "the pose stays at the last frame";
    // Setting the time back re-arms the end, and the handler added earlier is still attached.
    state->SetTime(0.0f);
    Frames(20, 0.05f);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimationPlayerTest, ALoopingStateRaisesItsEndAtEveryPass) {
    auto clip = Slide("Bone", 1, 0.5f, true);
    AnimationState* state = player->Play(clip);
    std::vector<long> frames;
    state->events().OnEnd().Add([&] { frames.push_back(Time::frameCount()); });
    // Steps of 0.125 s are exact in binary, so each pass takes exactly four frames and rounding
    // cannot shift the count.
    Frames(16, 0.125f); // 2 s: four passes
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_TRUE(state->isPlaying());
}

TEST_F(AnimationPlayerTest, EndHandlersRunInOrderAndSetReplacesThem) {
    AnimationState* state = player->Play(Slide("Bone", 1, 0.1f, false));
    std::vector<int> order;
    state->events().OnEnd().Add([&] { order.push_back(1); });
    state->events().OnEnd() += [&] { order.push_back(2); };
    state->events().OnEnd().Invoke();
    // Set drops both earlier handlers, so the second Invoke adds only 3; had they stayed, 1 and 2
    // would appear twice.
    state->events().OnEnd().Set([&] { order.push_back(3); });
    state->events().OnEnd().Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(AnimationPlayerTest, PausingTheGraphHoldsEveryStateAndItsEvents) {
    auto clip = Slide("Bone", 1, 0.5f, false);
    AnimationState* state = player->Play(clip);
    int ends = 0;
    state->events().OnEnd().Add([&] { ++ends; });
    Frames(5, 0.05f);
    player->PauseGraph();
    // Two seconds of frames would take the clip far past its end if the pause did not hold; the
    // time stays at the 5 * 0.05 = 0.25 s reached before it.
    Frames(40, 0.05f);
    EXPECT_NEAR(state->time(), 0.25f, 1e-5f);
    EXPECT_EQ(ends, 0);
    player->UnpauseGraph();
    Frames(10, 0.05f);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimationPlayerTest, PlayingAgainKeepsTheTimeAndStoppingRestartsIt) {
    auto clip = Slide("Bone", 1, 2.0f, false);
    player->Play(clip);
    Frames(10, 0.1f);
    // Playing a clip that is already running returns its state without rewinding it. Only a stop
    // or a reached end makes the next Play begin at 0.
    EXPECT_NEAR(player->Play(clip)->time(), 1.0f, 1e-5f);
    player->Stop(clip);
    EXPECT_FALSE(player->IsPlaying(clip));
    EXPECT_EQ(player->Play(clip)->time(), 0.0f);
    Frames(25, 0.1f); // past its end
    AnimationState* replayed = player->Play(clip);
    EXPECT_EQ(replayed->time(), 0.0f) << "an ended clip starts again";
    int ends = 0;
    replayed->events().OnEnd().Add([&] { ++ends; });
    Frames(25, 0.1f);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimationPlayerTest, ClipTransitionsShareTheClipsStateAndSetItsSpeed) {
    auto clip = Slide("Bone", 1, 2.0f, false);
    ClipTransition transition(clip, 0.0f, 2.0f);
    AnimationState* viaTransition = player->Play(transition);
    // The clip's own address is its key, so playing through a transition and looking the clip up
    // lead to one state.
    EXPECT_EQ(viaTransition, player->TryGetState(AnimationKey(clip.get())));
    EXPECT_EQ(viaTransition->speed(), 2.0f);
    Frames(5, 0.1f);
    // Five frames of 0.1 s at speed 2 advance the clip by 1 s.
    EXPECT_NEAR(viaTransition->time(), 1.0f, 1e-5f);
}

TEST_F(AnimationPlayerTest, KeysPlayRegisteredStatesAndUnknownKeysAreRefused) {
    int key = 0;
    // A key is identified by address, so any object with a distinct address serves, and two ints
    // of equal value are still different keys.
    AnimationState& registered = player->CreateState(AnimationKey(&key), Slide("Bone", 1, 1, false));
    EXPECT_EQ(player->Play(AnimationKey(&key)), &registered);
    int other = 0;
    // A bare key brings no clip from which a state could be made, so it must have been registered
    // before.
    EXPECT_THROW(player->Play(AnimationKey(&other)), ArgumentException);
    // A key can be registered only once; the second attempt is refused and does not replace the
    // first state.
    EXPECT_THROW(player->CreateState(AnimationKey(&key), Slide("Bone", 1, 1, false)), ArgumentException);
}

TEST_F(AnimationPlayerTest, CanvasGroupOpacityCurvesDriveTheGroup) {
    auto* group = bone->AddComponent<CanvasGroup>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    // The curve rises from 0 to 1 over one second, so alpha equals the clip's time: 0.5 after five
    // frames of 0.1 s.
    clip->canvasGroups.push_back({"Bone", AnimationCurve::Linear(0, 0, 1, 1)});
    player->Play(clip);
    Frames(5, 0.1f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
}

TEST_F(AnimationPlayerTest, MissingPathsAreSkipped) {
    auto clip = Slide("Nowhere/ToBeFound", 1, 1, false);
    player->Play(clip);
    EXPECT_NO_THROW(Frames(3));
    // A path that finds no object moves nothing else in its place: the bone stays where it was
    // created.
    EXPECT_EQ(bone->transform().localPosition(), Vector3::zero());
}

} // namespace
