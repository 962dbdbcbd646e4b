/*
 * Turns an animation track into graph nodes: a clip's node just holds its animation clip, and the
 * track's mixer node reads those nodes' times and weights on each evaluated frame. The mixer
 * either adds the clips to the pose blend passed in the frame data or sets them as override inputs
 * on the bound player, with its own address as the key. It remembers that player so that the
 * inputs can be cleared when the binding changes or the graph stops.
 */
#include "Engine/Timeline/AnimationTrack.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/PoseMixer.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/PlayableGraph.h"

namespace engine {
namespace {

// The clip of one timeline clip's node.
class ClipBehaviour final : public PlayableBehaviour {
public:
    explicit ClipBehaviour(std::shared_ptr<AnimationClip> clip) : clip(std::move(clip)) {}
    std::shared_ptr<AnimationClip> clip;
};

// Hands the weighted clips to the bound player, or into the pose of the timeline's own state.
class AnimationMixer final : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) override {
        auto* player = dynamic_cast<AnimationPlayer*>(playerData);
        // A track bound to a player other than the one that owns this blend falls through to
        // override inputs. A clip at weight 0.5 in a timeline at weight 0.4 is added at 0.2.
        if (info.poseMixer && (!player || &player->poseMixer() == info.poseMixer)) {
            ForEachClip(playable, [&](const std::shared_ptr<AnimationClip>& clip, float time, float weight) {
                info.poseMixer->AddClip(clip, time, weight * info.effectiveWeight);
            });
            return;
        }
        // Comes before the null test, so losing the binding also clears the inputs set on the
        // previous player.
        if (_player.get() != player) Release();
        if (!player) return;
        _player = player;
        std::vector<AnimationPlayer::OverrideInput> inputs;
        ForEachClip(playable, [&](const std::shared_ptr<AnimationClip>& clip, float time, float weight) {
            inputs.push_back({clip, time, weight * info.effectiveWeight});
        });
        // Called even when no clip has weight, then with an empty list.
        player->SetOverrideInputs(this, std::move(inputs));
    }
    void OnGraphStop(Playable&) override { Release(); }

private:
    template <class F>
    static void ForEachClip(Playable& playable, F&& f) {
        for (int i = 0; i < playable.GetInputCount(); ++i) {
            const float weight = playable.GetInputWeight(i);
            Playable* input = playable.GetInput(i);
            auto* clip = input ? input->GetBehaviour<ClipBehaviour>() : nullptr;
            // Skips empty slots, nodes with another behaviour, missing clips and weights that are
            // zero, negative or NaN.
            if (clip && clip->clip && weight > 0.0f) f(clip->clip, static_cast<float>(input->GetTime()), weight);
        }
    }
    void Release() {
        if (AnimationPlayer* player = _player.get()) player->ClearOverrideInputs(this);
        _player.Reset();
    }
    // The player that last received override inputs; null before that and after Release.
    Handle<AnimationPlayer> _player;
};

} // namespace

Playable& AnimationPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) {
    return graph.CreatePlayable(std::make_shared<ClipBehaviour>(clip));
}

ClipCaps AnimationPlayableAsset::clipCaps() const { return ClipCaps::Blending | ClipCaps::ClipIn; }

void AnimationPlayableAsset::VisitFields(FieldVisitor& visitor) { Field(visitor, "clip", clip); }

std::shared_ptr<PlayableAsset> AnimationTrack::CreateClipAsset() const { return std::make_shared<AnimationPlayableAsset>(); }

Playable& AnimationTrack::CreateTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.CreatePlayable(std::make_shared<AnimationMixer>(), inputCount);
}

bool AnimationTrack::AcceptsBinding(const Object* object) const {
    return !object || dynamic_cast<const AnimationPlayer*>(object) != nullptr;
}

Object* AnimationTrack::BindingFrom(SceneObject& object) const { return object.GetComponent<AnimationPlayer>(); }

} // namespace engine
