/*
 * Plays a timeline as an animation state of a player. The first Sample with an asset settles each
 * track's binding and builds the instance; every such Sample then maps the state's clock into the
 * timeline's range and evaluates there with the state's weight. OnDeactivated drops the instance,
 * so a later Sample resolves the bindings afresh.
 */
#include "Engine/Timeline/TimelineState.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/AnimationTrack.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineInstance.h"

namespace engine {

// The base is initialised before the members, so the asset's name is read before the pointer is
// moved into _asset.
TimelineState::TimelineState(AnimationPlayer& player, AnimationKey key, std::shared_ptr<TimelineAsset> asset, bool loop,
                             std::vector<Handle<Object>> bindings)
    : AnimationState(player, key, asset ? asset->name : std::string(), loop), _asset(std::move(asset)),
      _bindings(std::move(bindings)) {}

// Defined here because deleting the instance through unique_ptr needs the complete
// TimelineInstance type.
TimelineState::~TimelineState() = default;

float TimelineState::length() const { return _asset ? static_cast<float>(_asset->duration) : 0.0f; }

void TimelineState::Sample(PoseMixer& mixer, float weight) {
    if (!_asset) return;
    if (!_instance) {
        std::vector<Handle<Object>> resolved(_asset->tracks.size());
        for (std::size_t i = 0; i < _asset->tracks.size(); ++i) {
            const TrackAsset& track = *_asset->tracks[i];
            // The first match wins: an object given for this index, then the player for an
            // animation track, then the track's own path. An animation track's path is therefore
            // not used here.
            if (i < _bindings.size() && _bindings[i]) resolved[i] = _bindings[i];
            else if (dynamic_cast<const AnimationTrack*>(&track)) resolved[i] = Handle<Object>(&player());
            else if (track.hasBindingPath) {
                Transform& root = player().transform();
                Transform* at = track.bindingPath.empty() ? &root : root.Find(track.bindingPath);
                Object* object = at ? track.BindingFrom(at->sceneObject()) : nullptr;
                if (object) resolved[i] = Handle<Object>(object);
                else
                    Debug::LogError("Timeline '" + (_asset->file.empty() ? _asset->name : _asset->file) + "', field 'tracks[" +
                                    std::to_string(i) + "].binding': no object '" + track.bindingPath + "' under '" +
                                    player().name() + "'; the track stays unbound.");
            }
        }
        _instance = std::make_unique<TimelineInstance>(_asset, &player().sceneObject(), std::move(resolved));
        _lastTime = 0.0;
    }
    const double end = _asset->duration;
    double t = time();
    // The test on `end` keeps fmod from dividing by 0, which would give NaN. fmod keeps the sign,
    // so with an end of 2 a time of -0.5 stays -0.5 and is moved to 1.5, while a time of exactly 2
    // shows 0.
    if (isLooping() && end > 0.0) {
        t = std::fmod(t, end);
        if (t < 0.0) t += end;
    } else {
        t = std::clamp(t, 0.0, end);
    }
    _instance->Evaluate(t, t - _lastTime, weight, &mixer);
    _lastTime = t;
}

// Destroying the instance stops its graph, which is when mixers hand back what they drove.
void TimelineState::OnDeactivated() { _instance.reset(); }

} // namespace engine
