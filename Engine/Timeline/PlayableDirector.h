#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Timeline/DirectorEvent.h"
#include "Engine/Timeline/DirectorUpdateMode.h"
#include "Engine/Timeline/DirectorWrapMode.h"
#include "Engine/Timeline/PlayState.h"

namespace engine {

class PlayableGraph;
class TimelineAsset;
class TimelineInstance;
class TrackAsset;

/// Plays one timeline on its object: binds the tracks to objects, keeps the time and, while
/// playing, advances it once per frame in the update phase, after the behaviours' updates (by
/// scaled game time, or real time with DirectorUpdateMode::UnscaledGameTime, times the speed of
/// the graph's root node), evaluating the timeline at each new time. At the duration the wrap
/// mode holds the last frame, loops, or stops the director (None).
///
/// The graph exists from the first Play or Evaluate until Stop. A track is bound to the
/// director's binding for it (SetGenericBinding, or the authored "bindings" list by track
/// index), else to the object at the track's binding path under the director's object (its
/// component of the track's kind, or the object itself when it has none). A bad timeline
/// (unreadable file, a binding path that names no object) is reported in the log naming its file
/// and field, and the director then plays nothing. Game thread.
class PlayableDirector final : public Behaviour {
    ENGINE_COMPONENT(PlayableDirector)
public:
    PlayableDirector();
    ~PlayableDirector() override;

    /// The timeline; null when none is set.
    const std::shared_ptr<TimelineAsset>& playableAsset() const noexcept { return _asset; }
    /// Sets the timeline (stopping a running graph first, without its notification).
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);
    /// The object bound to `track` (a track of the timeline), or null.
    Object* GetGenericBinding(const TrackAsset* track) const;
    /// Binds `track` to `object` (null unbinds); takes effect at the next graph build.
    void SetGenericBinding(const TrackAsset* track, Object* object);

    /// The clock (default scaled game time).
    DirectorUpdateMode timeUpdateMode() const noexcept { return _updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { _updateMode = mode; }
    /// What happens at the duration (default Hold).
    DirectorWrapMode extrapolationMode() const noexcept { return _wrapMode; }
    void SetExtrapolationMode(DirectorWrapMode mode) { _wrapMode = mode; }
    /// Whether the director starts playing when its object first becomes active (default false).
    bool playOnAwake() const noexcept { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    /// The time shown (seconds).
    double time() const noexcept { return _time; }
    /// Sets the time (shown at the next evaluation or Evaluate()).
    void SetTime(double seconds) { _time = seconds; }
    /// Where playback starts after Stop (seconds).
    double initialTime() const noexcept { return _initialTime; }
    void SetInitialTime(double seconds) { _initialTime = seconds; }
    /// The timeline's duration (0 without one).
    double duration() const;
    /// Playing or paused.
    PlayState state() const noexcept { return _state; }

    /// Starts playing (building the graph when there is none) from the current time and raises
    /// `played`; nothing when already playing or when there is no timeline.
    void Play();
    /// Stops advancing (the graph stays) and raises `paused`; nothing unless playing.
    void Pause();
    /// Play() from a pause.
    void Resume() { Play(); }
    /// Ends playback: releases the graph (activation tracks restore their objects), the state
    /// becomes paused, the time goes back to the initial time, and `stopped` is raised; nothing
    /// when there is no graph.
    void Stop();
    /// Shows the timeline at the current time at once (building the graph when there is none).
    void Evaluate();
    /// Builds the graph afresh from the timeline and the bindings.
    void RebuildGraph();
    /// The graph, or null when none exists.
    PlayableGraph* playableGraph() const;

    /// Raised by Play.
    DirectorEvent& played() noexcept { return _played; }
    /// Raised by Pause.
    DirectorEvent& paused() noexcept { return _paused; }
    /// Raised by Stop (also when the wrap mode None ends playback).
    DirectorEvent& stopped() noexcept { return _stopped; }

    /// Advances a playing director by `deltaTime` seconds of its clock. Called once per frame in
    /// the update phase by the timeline system; tests may call it directly.
    void Advance(double deltaTime);

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool EnsureGraph();
    void ReleaseGraph();
    std::vector<Handle<Object>> ResolveBindings();

    std::shared_ptr<TimelineAsset> _asset;
    std::vector<Handle<Object>> _bindings; // by track index
    std::unique_ptr<TimelineInstance> _instance;
    DirectorUpdateMode _updateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode _wrapMode = DirectorWrapMode::Hold;
    bool _playOnAwake = false;
    double _time = 0.0;
    double _initialTime = 0.0;
    double _lastEvaluated = 0.0;
    PlayState _state = PlayState::Paused;
    std::weak_ptr<void> _registry; // the update list of the runtime this director is enabled in
    DirectorEvent _played;
    DirectorEvent _paused;
    DirectorEvent _stopped;
};

} // namespace engine
