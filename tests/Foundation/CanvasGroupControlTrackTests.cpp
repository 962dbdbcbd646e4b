/*
 * Checks how weighted clips of opacity and flags are mixed into a CanvasGroup, and how the group's
 * own values come back once the clips lose their weight. The mixing tests hand Mix a list of
 * clips: the first call builds a graph with one mixer input per clip, and later calls change only
 * the weights on that same mixer, so what it remembers between frames is tested as well. Resetting
 * the graph gives a mixer without memory. The last test takes the whole way instead, from an
 * authored timeline through a director to the group.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/UI/CanvasGroup.h"
#include "Foundation/CanvasGroupControlClip.h"
#include "Foundation/CanvasGroupControlMixerBehaviour.h"
#include "Foundation/CanvasGroupControlTrack.h"
#include "Foundation/FoundationTypes.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using namespace Vortane;

namespace {

struct ClipValues {
    float weight;
    float alpha;
    bool interactable;
    bool blocksRaycasts = true;
};

// Runs the track's own mixer over clip nodes with given weights, as the timeline does per frame.
class FadeMix : public testing_support::RuntimeTest {
protected:
    // An own opacity of 0.8 matches no clip opacity used below, so an expected 0.8 stands for the
    // group's own value and not for a clip's.
    FadeMix() {
        group = SceneObject::Create("Panel")->AddComponent<CanvasGroup>();
        group->SetAlpha(0.8f);
    }
    // With bind true and no binding given, the fixture's group is the target; bind false is needed
    // to pass a real null to the mixer.
    void Mix(const std::vector<ClipValues>& clips, Object* binding = nullptr, bool bind = true) {
        // Opacity and flags of the clips are read only here. While the graph lives, a later call
        // takes nothing but weights from its list, which must not be longer than the first one.
        if (!graph) {
            graph = std::make_unique<PlayableGraph>();
            mixer = &track.CreateTrackMixer(*graph, nullptr, static_cast<int>(clips.size()));
            for (std::size_t i = 0; i < clips.size(); ++i) {
                CanvasGroupControlClip asset;
                asset.template_.alpha = clips[i].alpha;
                asset.template_.interactable = clips[i].interactable;
                asset.template_.blocksRaycasts = clips[i].blocksRaycasts;
                mixer->ConnectInput(static_cast<int>(i), &asset.CreatePlayable(*graph, nullptr), 0.0f);
            }
        }
        for (std::size_t i = 0; i < clips.size(); ++i) mixer->SetInputWeight(static_cast<int>(i), clips[i].weight);
        mixer->behaviour()->ProcessFrame(*mixer, FrameData{}, bind ? (binding ? binding : group) : nullptr);
    }
    CanvasGroupControlTrack track;
    std::unique_ptr<PlayableGraph> graph;
    Playable* mixer = nullptr;
    CanvasGroup* group;
};

TEST_F(FadeMix, MixingCases) {
    struct Case {
        const char* what;
        std::vector<ClipValues> clips;
        float alpha;
        bool interactable;
    };
    // The weight the clips leave over goes to the group's own opacity: two clips at 0.3 leave 0.4,
    // so the result is 0.3 * 0.5 + 0.3 * 1 + 0.4 * 0.8 = 0.77. Flags are not blended but chosen: a
    // lone clip sets them even at 0.4, while two clips at 0.3 are both outweighed by the remaining
    // 0.4.
    const Case cases[] = {
        {"no clip under the playhead", {{0.0f, 0.1f, false}}, 0.8f, true},
        {"one clip at full weight", {{1.0f, 0.25f, false}}, 0.25f, false},
        {"one clip easing in: its flags already apply", {{0.4f, 0.0f, false}}, 0.6f * 0.8f, false},
        {"the heavier of two sets the flags", {{0.7f, 0.5f, false}, {0.3f, 1.0f, true}}, 0.7f * 0.5f + 0.3f, false},
        {"two light clips give the group's own flags", {{0.3f, 0.5f, false}, {0.3f, 1.0f, false}}, 0.15f + 0.3f + 0.4f * 0.8f, true},
        {"a tie goes to the lower index", {{0.5f, 0.0f, false}, {0.5f, 0.0f, true}}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph.reset(); // a new mixer that has seen nothing yet
        // The previous case left its mixed result on the group, and a fresh mixer would take that
        // for the group's own value.
        group->SetAlpha(0.8f);
        group->SetInteractable(true);
        Mix(c.clips);
        EXPECT_NEAR(group->alpha(), c.alpha, 1e-5f);
        EXPECT_EQ(group->interactable(), c.interactable);
    }
}

TEST_F(FadeMix, AfterAClipTheGroupReturnsToItsOwnValues) {
    Mix({{1.0f, 0.25f, false, false}});
    EXPECT_FALSE(group->blocksRaycasts());
    // Same mixer, now at weight 0: the first call has overwritten all three values on the group,
    // so they can only return if the mixer kept them.
    Mix({{0.0f, 0.25f, false, false}});
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
}

// The first frame gives 0.5 * 0 + 0.5 * 0.8 = 0.4. The 0.2 written afterwards differs from that,
// so it replaces 0.8 as the own value and the next frame gives 0.5 * 0.2 = 0.1.
TEST_F(FadeMix, AValueSetFromOutsideBecomesTheGroupsOwnFromTheNextFrame) {
    Mix({{0.5f, 0.0f, true}});
    EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
    group->SetAlpha(0.2f);
    Mix({{0.5f, 0.0f, true}});
    EXPECT_FLOAT_EQ(group->alpha(), 0.1f);
}

TEST_F(FadeMix, ATrackBoundToSomethingElseOrToNothingChangesNothing) {
    auto* other = SceneObject::Create("NotAGroup");
    Mix({{1.0f, 0.0f, false}}, other);
    Mix({{1.0f, 0.0f, false}}, nullptr, false);
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    EXPECT_TRUE(group->interactable());
}

TEST_F(FadeMix, WeightsAddingUpToMoreThanOneKeepTheOpacityInRangeAndTheGroupsOwnValue) {
    group->SetAlpha(0.2f);
    Mix({{1.0f, 1.0f, true}, {0.5f, 1.0f, true}}); // 1.5 - 0.5 * 0.2 = 1.4 unclamped
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // The group now holds 1.0, not the computed 1.4. A mixer that compared it with the unclamped
    // sum would see a change and lose the own value of 0.2.
    Mix({{1.0f, 1.0f, true}, {0.5f, 1.0f, true}});
    Mix({{0.0f, 1.0f, true}, {0.0f, 1.0f, true}});
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f) << "the clamped value was not taken for an outside change";
    // A new graph is needed because clip opacities are read only when it is built. The sum here is
    // -0.2, which tries the lower bound.
    graph.reset(); // clips of opacity 0
    Mix({{1.0f, 0.0f, true}, {1.0f, 0.0f, true}}); // 0 - 1 * 0.2
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(FadeMix, NewClipsEaseHalfASecondEachWayAndStartAtTheDefaults) {
    TimelineClip& clip = track.CreateClip();
    EXPECT_DOUBLE_EQ(clip.easeInDuration, 0.5);
    EXPECT_DOUBLE_EQ(clip.easeOutDuration, 0.5);
    auto* asset = dynamic_cast<CanvasGroupControlClip*>(clip.asset.get());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->template_.alpha, 1.0f);
    EXPECT_TRUE(asset->template_.interactable);
    EXPECT_TRUE(asset->template_.blocksRaycasts);
    EXPECT_FALSE(asset->template_.ignoreParentGroups);
    EXPECT_EQ(asset->clipCaps(), ClipCaps::Blending);
}

class FadeTrackFile : public testing_support::AuthoredAssetsTest {};

TEST_F(FadeTrackFile, ADirectorPlaysAFadeTrackFromAFileWithTheDefaultEases) {
    FoundationTypes::Register();
    Author("Timelines/Fade", R"({"duration": 2, "tracks": [{"type": "CanvasGroupControlTrack", "binding": "Panel",
        "clips": [{"start": 0, "duration": 2, "template": {"alpha": 0, "interactable": false}}]}]})");
    auto timeline = TimelineAsset::Load("Timelines/Fade");
    const TimelineClip& clip = timeline->tracks[0]->clips()[0];
    // The file names no eases, so 0.5 shows that loading applies the track's defaults too.
    EXPECT_DOUBLE_EQ(clip.easeInDuration, 0.5);
    auto* root = SceneObject::Create("Combo");
    auto* group = SceneObject::Create("Panel", &root->transform())->AddComponent<CanvasGroup>();
    auto* director = root->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(timeline);
    director->SetTime(0.25);
    director->Evaluate();
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f); // half eased in toward 0 from the group's own 1
    EXPECT_FALSE(group->interactable());
    // The ease-in ended at 0.5 and the ease-out begins at 1.5, so the clip has full weight here.
    director->SetTime(1.0);
    director->Evaluate();
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-5f);
}

} // namespace
