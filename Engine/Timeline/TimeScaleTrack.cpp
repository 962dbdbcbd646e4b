#include "Engine/Timeline/TimeScaleTrack.h"

#include <cmath>
#include <optional>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/ValueClipBlend.h"

namespace engine {
namespace {

// Blends the clips' values with the game's own time scale and hands that back at the stop.
class TimeScaleMixer final : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData& info, Object*) override {
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime) return;
        float& clock = runtime->time().timeScale;
        // A clock that no longer shows what the track set was set by someone else: that is the
        // game's own time scale from now on.
        if (!_assigned || clock != *_assigned) _own = clock;
        float value = BlendClipValues(playable, info, _own);
        if (!std::isfinite(value) || value < 0.0f) value = _own;
        clock = value;
        _assigned = value;
    }

    void OnGraphStop(Playable&) override {
        Runtime* runtime = Runtime::TryCurrent();
        if (runtime && _assigned && runtime->time().timeScale == *_assigned) runtime->time().timeScale = _own;
        _assigned.reset();
    }

private:
    float _own = 1.0f;
    std::optional<float> _assigned;
};

} // namespace

Playable& TimeScalePlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) {
    return graph.CreatePlayable(std::make_shared<ValueClipBehaviour>(timeScale));
}

ClipCaps TimeScalePlayableAsset::clipCaps() const { return ClipCaps::Blending; }

void TimeScalePlayableAsset::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "timeScale", timeScale);
    if (!std::isfinite(timeScale) || timeScale < 0.0f) {
        if (auto* reader = dynamic_cast<JsonFieldReader*>(&visitor)) reader->Fail("timeScale", "expected a time scale, 0 or more");
        timeScale = 1.0f;
    }
}

std::shared_ptr<PlayableAsset> TimeScaleTrack::CreateClipAsset() const { return std::make_shared<TimeScalePlayableAsset>(); }

Playable& TimeScaleTrack::CreateTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.CreatePlayable(std::make_shared<TimeScaleMixer>(), inputCount);
}

bool TimeScaleTrack::AcceptsBinding(const Object* object) const { return object == nullptr; }

Object* TimeScaleTrack::BindingFrom(SceneObject&) const { return nullptr; }

} // namespace engine
