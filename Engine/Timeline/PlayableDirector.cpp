/*
 * Runs a timeline for a component: enabling it puts it in a per-runtime list, and the update phase
 * walks that list and calls Advance. The graph is built on demand by EnsureGraph, which resolves
 * the track bindings first and gives up the timeline if its data is bad. Advance moves the time,
 * applies the wrap mode and evaluates the instance, while Stop releases it and rewinds. The last
 * evaluated time is kept beside the current time so that each evaluation gets the step between
 * them.
 */
#include "Engine/Timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/detail/PerRuntime.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineInstance.h"

namespace engine {
namespace {

// The enabled directors of one runtime, advanced in the update phase after the behaviours.
struct Directors {
    // Plain pointers, kept valid by OnEnable adding and OnDisable removing them.
    std::vector<PlayableDirector*> list;
};

void AdvanceAll(Directors& directors) {
    // Evaluation and event handlers can enable, disable or destroy directors, which would change
    // the list during the loop. The copy holds handles, and each one is checked again just before
    // use.
    std::vector<Handle<PlayableDirector>> snapshot(directors.list.begin(), directors.list.end());
    for (auto& handle : snapshot) {
        PlayableDirector* director = handle.get();
        if (!director || !director->isActiveAndEnabled() || director->IsDestroyRequested()) continue;
        const float dt = director->timeUpdateMode() == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime()
                                                                                            : Time::deltaTime();
        director->Advance(dt);
    }
}

// Stands for a timeline file that could not be read, so that a scene file naming it still loads.
const std::shared_ptr<TimelineAsset>& Unreadable() {
    // One shared instance, so that it can be recognised by address when the field is assigned.
    static const auto unreadable = std::make_shared<TimelineAsset>();
    return unreadable;
}

} // namespace

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::VisitFields(FieldVisitor& visitor) {
    visitor.VisitAsset(
        "playableAsset", [this]() -> std::shared_ptr<Asset> { return _asset; },
        [this](std::shared_ptr<Asset> asset) {
            auto timeline = std::dynamic_pointer_cast<TimelineAsset>(asset);
            SetPlayableAsset(timeline == Unreadable() ? nullptr : timeline);
        },
        [](const std::string& path) -> std::shared_ptr<Asset> {
            TimelineAsset::RegisterLoader();
            auto timeline = AssetDatabase::Load<TimelineAsset>(path); // logs what is wrong with the file
            return timeline ? timeline : Unreadable();
        });
    Field(visitor, "bindings", _bindings);
    Field(visitor, "playOnAwake", _playOnAwake);
    Field(visitor, "extrapolationMode", _wrapMode);
    Field(visitor, "timeUpdateMode", _updateMode);
    Field(visitor, "initialTime", _initialTime);
}

// The time and the bindings are kept. Since bindings go by index, they carry over to the new
// timeline's tracks at the same positions.
void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    if (asset == _asset) return;
    ReleaseGraph();
    _state = PlayState::Paused;
    _asset = std::move(asset);
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    if (!_asset) return nullptr;
    // The bindings list can be shorter or longer than the track list, so both bounds are checked.
    for (std::size_t i = 0; i < _asset->tracks.size() && i < _bindings.size(); ++i)
        if (_asset->tracks[i].get() == track) return _bindings[i].get();
    return nullptr;
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* object) {
    if (!_asset) return;
    for (std::size_t i = 0; i < _asset->tracks.size(); ++i) {
        if (_asset->tracks[i].get() != track) continue;
        // Binding track 3 while the list is empty grows it to four entries, leaving 0 to 2
        // unbound.
        if (_bindings.size() <= i) _bindings.resize(i + 1);
        _bindings[i] = Handle<Object>(object);
        return;
    }
}

double PlayableDirector::duration() const { return _asset ? _asset->duration : 0.0; }

// Needs a timeline to be set, which EnsureGraph checks first. Throws DataFileException when a
// binding path leads to no object.
std::vector<Handle<Object>> PlayableDirector::ResolveBindings() {
    std::vector<Handle<Object>> resolved(_asset->tracks.size());
    const std::string file = _asset->file.empty() ? _asset->name : _asset->file;
    for (std::size_t i = 0; i < _asset->tracks.size(); ++i) {
        const TrackAsset& track = *_asset->tracks[i];
        const std::string field = "tracks[" + std::to_string(i) + "].binding";
        if (i < _bindings.size() && _bindings[i]) {
            // A binding of another kind is handed over as it is: the track's mixer ignores it.
            Object* object = _bindings[i].get();
            // For example, a binding to some other component is replaced by the fitting one on the
            // same scene object, if there is one.
            if (!track.AcceptsBinding(object)) {
                SceneObject* owner = dynamic_cast<SceneObject*>(object);
                if (auto* component = dynamic_cast<Component*>(object)) owner = &component->sceneObject();
                if (Object* fitting = owner ? track.BindingFrom(*owner) : nullptr) object = fitting;
            }
            resolved[i] = Handle<Object>(object);
            continue;
        }
        // An empty path is still a path and means the director's own object, so the flag tells it
        // apart from no path at all.
        if (!track.hasBindingPath) continue;
        Transform* at = track.bindingPath.empty() ? &transform() : transform().Find(track.bindingPath);
        if (!at) throw DataFileException(file, field, "no object '" + track.bindingPath + "' under '" + name() + "'");
        Object* object = track.BindingFrom(at->sceneObject());
        resolved[i] = Handle<Object>(object ? object : &at->sceneObject());
    }
    return resolved;
}

bool PlayableDirector::EnsureGraph() {
    if (_instance) return true;
    if (!_asset) return false;
    try {
        // Bindings are resolved before the instance is made, so a failure leaves no graph behind.
        auto bindings = ResolveBindings();
        _instance = std::make_unique<TimelineInstance>(_asset, &sceneObject(), std::move(bindings));
    } catch (const DataFileException& e) {
        Debug::LogError(std::string("Timeline not played by '") + name() + "': " + e.what());
        // Dropping the timeline makes later calls return early instead of logging the same error
        // every time.
        _asset.reset();
        return false;
    }
    // Starts the first step from the current time rather than from where an earlier graph left
    // off.
    _lastEvaluated = _time;
    return true;
}

void PlayableDirector::ReleaseGraph() { _instance.reset(); }

PlayableGraph* PlayableDirector::playableGraph() const { return _instance ? &_instance->graph() : nullptr; }

void PlayableDirector::Play() {
    if (!EnsureGraph() || _state == PlayState::Playing) return;
    // Set before the event, so handlers already see the new state and may call Pause.
    _state = PlayState::Playing;
    _played.Invoke(*this);
}

void PlayableDirector::Pause() {
    if (_state != PlayState::Playing) return;
    _state = PlayState::Paused;
    _paused.Invoke(*this);
}

void PlayableDirector::Stop() {
    _state = PlayState::Paused;
    if (!_instance) return;
    // The graph is released and the time reset before the event, so a handler that calls Play
    // starts afresh from the initial time.
    ReleaseGraph();
    _time = _initialTime;
    _stopped.Invoke(*this);
}

void PlayableDirector::Evaluate() {
    if (!EnsureGraph()) return;
    _instance->Evaluate(_time, 0.0);
    // Keeps a jump out of the next step: after SetTime(5), Evaluate and an advance of 0.1 at speed
    // 1, the step is 0.1.
    _lastEvaluated = _time;
}

// Keeps the time and the play state, and raises no event.
void PlayableDirector::RebuildGraph() {
    ReleaseGraph();
    EnsureGraph();
}

void PlayableDirector::Advance(double deltaTime) {
    if (_state != PlayState::Playing || !_instance) return;
    const double end = duration();
    _time += deltaTime * _instance->root().GetSpeed();
    // NaN fails both range comparisons, so it needs its own test or it would stay in the time for
    // good.
    if (_time < 0.0 || std::isnan(_time)) _time = 0.0;
    bool finished = false;
    if (_time >= end) {
        switch (_wrapMode) {
        case DirectorWrapMode::Hold: _time = end; break;
        // Keeps the overshoot: with a duration of 4, a time of 9.5 becomes 1.5. A zero duration is
        // handled apart because fmod by zero gives NaN.
        case DirectorWrapMode::Loop: _time = end > 0.0 ? std::fmod(_time, end) : 0.0; break;
        case DirectorWrapMode::None:
            _time = end;
            finished = true;
            break;
        }
    }
    const double delta = _time - _lastEvaluated;
    _lastEvaluated = _time;
    _instance->Evaluate(_time, delta);
    // Comes after the evaluation so that the last frame is shown before the graph goes away.
    if (finished) Stop();
}

void PlayableDirector::Awake() {
    if (_playOnAwake) Play();
}

void PlayableDirector::OnEnable() {
    auto directors = detail::PerRuntime<Directors>::For(FramePhase::Update, &AdvanceAll);
    directors->list.push_back(this);
    _registry = directors;
}

void PlayableDirector::OnDisable() {
    // The list may already be gone with its runtime, and then there is nothing to remove.
    if (auto directors = std::static_pointer_cast<Directors>(_registry.lock())) std::erase(directors->list, this);
    _registry.reset();
}

// Releases the graph directly instead of through Stop, so no event is raised during destruction.
void PlayableDirector::OnDestroy() { ReleaseGraph(); }

} // namespace engine
