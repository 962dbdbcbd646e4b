#pragma once
#include <cstdint>

#include "Engine/Async/Task.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/Timeline/DirectorWrapMode.h"

namespace engine {
class PlayableDirector;
class PlayableGraph;
} // namespace engine

namespace Vortane {

/// A tween-like playback model over a timeline director: play, pause, kill with or without
/// jumping to the end, complete, a settable time, an initial time, a time scale, a count of
/// completed loops and six event streams. It keeps its own state beside the director's; a pause,
/// a kill or a completion never counts as the timeline's natural end (the end of a none-mode
/// timeline, the last frame of a hold-mode one). Operations that do not apply in the current
/// state do nothing. Streams emit synchronously inside the operation that causes them.
/// Game thread.
class PlayableDirectorPlayer final : public engine::Behaviour {
    ENGINE_COMPONENT(PlayableDirectorPlayer)
public:
    /// The controller's own state.
    enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

    PlayableDirectorPlayer();
    ~PlayableDirectorPlayer() override;

    /// The director it controls (authored); may be null.
    engine::PlayableDirector* director() const noexcept { return _director.get(); }
    /// Sets the director (before the component starts).
    void SetDirector(engine::PlayableDirector* director);

    /// Where a play from Stopped begins (seconds).
    float initialTime() const noexcept { return _initialTime; }
    /// Clamps to [0, largest float] (NaN: 0), stores, and sets it as the director's initial time.
    void SetInitialTime(float value);
    /// Playback speed applied to the director's graph.
    float timeScale() const noexcept { return _timeScale; }
    /// Clamps to [0, largest float] (NaN: 0), stores, and sets the speed of the graph's root node
    /// when the graph exists.
    void SetTimeScale(float value);
    /// Loops completed in the current play.
    int CompletedLoops() const noexcept { return _completedLoops; }

    /// The director's time (seconds; 0 without a director).
    double time() const;
    /// Sets the director's time: in wrap mode loop the whole passes become the completed loops
    /// and the rest the time; otherwise clamped into [0, duration]; then evaluated. From Stopped
    /// the state becomes Paused (no event).
    void SetTime(double value);
    /// time / duration (0 for a timeline of duration 0).
    double normalizedTime() const;
    /// Sets time to duration * value.
    void SetNormalizedTime(double value);
    /// The director's duration (seconds).
    double duration() const;
    bool IsStopped() const noexcept { return _state == PlayState::Stopped; }
    bool IsPlaying() const noexcept { return _state == PlayState::Playing; }
    bool IsPaused() const noexcept { return _state == PlayState::Paused; }
    /// The director's wrap mode (Hold without a director).
    engine::DirectorWrapMode extrapolationMode() const;
    /// The director's graph, or null.
    engine::PlayableGraph* playableGraph() const;

    engine::Observable<engine::Unit> OnStartAsObservable() const { return _start.AsObservable(); }
    engine::Observable<engine::Unit> OnPlayAsObservable() const { return _play.AsObservable(); }
    engine::Observable<engine::Unit> OnPauseAsObservable() const { return _pause.AsObservable(); }
    engine::Observable<engine::Unit> OnStepCompleteAsObservable() const { return _stepComplete.AsObservable(); }
    engine::Observable<engine::Unit> OnCompleteAsObservable() const { return _complete.AsObservable(); }
    engine::Observable<engine::Unit> OnKillAsObservable() const { return _kill.AsObservable(); }

    /// From Stopped: loops 0, time = initial time, start then play. From Paused: resumes, play.
    void Play();
    /// From Playing: keeps the time, pause.
    void Pause();
    /// From Playing or Paused: stops; with `complete` (not in wrap mode loop) jumps to the end
    /// first (loops 1, complete), then kill.
    void Kill(bool complete);
    /// From Playing or Paused, not in wrap mode loop: jumps to the end, loops 1, complete, kill.
    void Complete();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> CompletionCheck(engine::CancellationToken token);
    void OnDirectorStopped();
    void NaturalEnd();
    void KeepTimeAndStop(engine::PlayableDirector& director);
    void JumpToEnd(engine::PlayableDirector& director);
    void ApplyTimeScale();

    engine::Handle<engine::PlayableDirector> _director;
    float _initialTime = 0.0f;
    float _timeScale = 1.0f;
    int _completedLoops = 0;
    PlayState _state = PlayState::Stopped;
    engine::Subject<engine::Unit> _start;
    engine::Subject<engine::Unit> _play;
    engine::Subject<engine::Unit> _pause;
    engine::Subject<engine::Unit> _stepComplete;
    engine::Subject<engine::Unit> _complete;
    engine::Subject<engine::Unit> _kill;
    engine::Handle<engine::PlayableDirector> _subscribed; // the director whose stop notification we hear
    std::uint64_t _stoppedId = 0;
};

} // namespace Vortane
