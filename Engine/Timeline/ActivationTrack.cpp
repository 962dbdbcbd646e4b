/*
 * Switches a bound object on while clips play. The clips' playables do nothing themselves; the
 * mixer reads their input weights each frame, sets the object's active flag, and restores the
 * remembered flag when the graph stops or another object is bound.
 */
#include "Engine/Timeline/ActivationTrack.h"

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/PlayableGraph.h"

namespace engine {
namespace {

// Keeps the bound object active while any clip has weight; puts back its own flag at the stop.
class ActivationMixer final : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData&, Object* playerData) override {
        auto* object = dynamic_cast<SceneObject*>(playerData);
        if (!object) return;
        // Also true on the first frame. The old object is restored before the new one's flag is
        // read, and that flag must be read before SetActive below changes it.
        if (_target.get() != object) {
            Restore();
            _target = object;
            _initial = object->activeSelf();
        }
        // Weights 0 and 0.3 give active; no inputs give inactive.
        bool active = false;
        for (int i = 0; i < playable.GetInputCount(); ++i) active = active || playable.GetInputWeight(i) > 0.0f;
        if (object->activeSelf() != active) object->SetActive(active);
    }
    void OnGraphStop(Playable&) override { Restore(); }

private:
    // The handle yields null for a missing target, and resetting it makes a second call do
    // nothing.
    void Restore() {
        if (SceneObject* target = _target.get(); target && target->activeSelf() != _initial) target->SetActive(_initial);
        _target.Reset();
    }
    Handle<SceneObject> _target;
    bool _initial = false;
};

} // namespace

Playable& ActivationPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) { return graph.CreatePlayable(nullptr); }

std::shared_ptr<PlayableAsset> ActivationTrack::CreateClipAsset() const { return std::make_shared<ActivationPlayableAsset>(); }

Playable& ActivationTrack::CreateTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.CreatePlayable(std::make_shared<ActivationMixer>(), inputCount);
}

bool ActivationTrack::AcceptsBinding(const Object* object) const {
    return !object || dynamic_cast<const SceneObject*>(object) != nullptr;
}

Object* ActivationTrack::BindingFrom(SceneObject& object) const { return &object; }

} // namespace engine
