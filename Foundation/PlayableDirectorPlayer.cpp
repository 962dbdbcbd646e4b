/*
 * Drives a timeline director through a separate Stopped, Playing and Paused state and reports the
 * changes as events. A timeline's own end arrives by two routes, the director's stop notification
 * and the per-frame CompletionCheck, and both lead to NaturalEnd. Pause, Kill and Complete
 * therefore change _state before they stop the director, so that the notification finds a state
 * other than Playing and is ignored. Start subscribes and launches the check; OnDestroy
 * unsubscribes and closes the streams.
 */
#include "Foundation/PlayableDirectorPlayer.h"

#include <cmath>
#include <limits>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Timeline/Playable.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/PlayableGraph.h"

namespace Vortane {

using engine::DirectorWrapMode;
using engine::PlayableDirector;

namespace {
float ClampNonNegative(float value) {
    // NaN needs its own test because it fails every ordered comparison and would pass through both
    // limits.
    if (std::isnan(value) || value < 0.0f) return 0.0f;
    return value > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : value;
}
} // namespace

PlayableDirectorPlayer::PlayableDirectorPlayer() = default;
PlayableDirectorPlayer::~PlayableDirectorPlayer() = default;

void PlayableDirectorPlayer::VisitFields(engine::FieldVisitor& visitor) {
    // Visited before the other two fields because their setters pass the values on to the
    // director.
    engine::Field(visitor, "_director", _director);
    // Authored values go through their setters, as an edit in the editor would.
    engine::Field(visitor, "_initialTime", _initialTime);
    SetInitialTime(_initialTime);
    engine::Field(visitor, "_timeScale", _timeScale);
    SetTimeScale(_timeScale);
}

void PlayableDirectorPlayer::SetDirector(PlayableDirector* director) { _director = director; }

void PlayableDirectorPlayer::SetInitialTime(float value) {
    _initialTime = ClampNonNegative(value);
    if (PlayableDirector* d = _director.get()) d->SetInitialTime(_initialTime);
}

void PlayableDirectorPlayer::SetTimeScale(float value) {
    _timeScale = ClampNonNegative(value);
    ApplyTimeScale();
}

void PlayableDirectorPlayer::ApplyTimeScale() {
    PlayableDirector* d = _director.get();
    engine::PlayableGraph* graph = d ? d->playableGraph() : nullptr;
    // Without a graph or root node the speed is only stored; Play applies it again after starting
    // the director.
    if (engine::Playable* root = graph ? graph->GetRootPlayable(0) : nullptr) root->SetSpeed(_timeScale);
}

double PlayableDirectorPlayer::time() const {
    const PlayableDirector* d = _director.get();
    return d ? d->time() : 0.0;
}

double PlayableDirectorPlayer::duration() const {
    const PlayableDirector* d = _director.get();
    return d ? d->duration() : 0.0;
}

double PlayableDirectorPlayer::normalizedTime() const {
    const double length = duration();
    // A timeline of no length has no fraction to show: it reads as its start.
    return length > 0.0 ? time() / length : 0.0;
}

// With a duration of 4 s, 0.5 seeks to 2 s. In loop mode 2.5 means 10 s, which SetTime splits into
// 2 completed loops and a time of 2 s.
void PlayableDirectorPlayer::SetNormalizedTime(double value) { SetTime(duration() * value); }

DirectorWrapMode PlayableDirectorPlayer::extrapolationMode() const {
    const PlayableDirector* d = _director.get();
    return d ? d->extrapolationMode() : DirectorWrapMode::Hold;
}

engine::PlayableGraph* PlayableDirectorPlayer::playableGraph() const {
    const PlayableDirector* d = _director.get();
    return d ? d->playableGraph() : nullptr;
}

void PlayableDirectorPlayer::SetTime(double value) {
    PlayableDirector* d = _director.get();
    if (!d) return;
    const double length = d->duration();
    const DirectorWrapMode mode = d->extrapolationMode();
    if (mode == DirectorWrapMode::Loop) {
        if (std::isnan(value)) value = 0.0;
        if (length > 0.0) {
            // Truncation toward zero; counts beyond the integer range stop at its ends.
            const double passes = std::trunc(value / length);
            const double limit = static_cast<double>(std::numeric_limits<int>::max());
            // For a 4 s loop, a value of 10 gives 2 passes, and the next line leaves 2 s as the
            // time. The limits keep the conversion to int within range, infinities included.
            _completedLoops = static_cast<int>(passes > limit ? limit : (passes < -limit ? -limit : passes));
            value -= length * _completedLoops;
            // An infinite value is still infinite after the subtraction, so it falls back to the
            // start.
            if (!std::isfinite(value)) value = 0.0;
        } else {
            value = 0.0; // no pass of a timeline of no length: the loop count stays
        }
    } else {
        // The negated test also catches NaN, which a plain value < 0 would let through.
        if (!(value >= 0.0)) value = 0.0;
        if (value >= length) value = length;
    }
    d->SetTime(value);
    d->Evaluate();
    // Seeking while Stopped leaves the player Paused, so a following Play resumes from this time
    // instead of going back to the initial time.
    if (_state == PlayState::Stopped) {
        if (mode == DirectorWrapMode::Hold) KeepTimeAndStop(*d);
        _state = PlayState::Paused;
    }
}

void PlayableDirectorPlayer::KeepTimeAndStop(PlayableDirector& director) {
    // Read before Stop and written back after it, so the position survives whatever stopping does
    // to the director's time.
    const double t = director.time();
    director.Stop();
    director.SetTime(t);
}

// Callers set _state to Stopped first, so the stop notification cannot also run NaturalEnd. Unlike
// a natural end, this path emits no step-complete event.
void PlayableDirectorPlayer::JumpToEnd(PlayableDirector& director) {
    director.Stop();
    director.SetTime(director.duration());
    director.Evaluate();
    _completedLoops = 1;
    _complete.OnNext({});
    _kill.OnNext({});
}

void PlayableDirectorPlayer::Play() {
    PlayableDirector* d = _director.get();
    if (!d) return;
    if (_state == PlayState::Stopped) {
        _completedLoops = 0;
        d->SetTime(_initialTime);
        d->Evaluate();
        // Set before the events go out, so subscribers already see the player as Playing.
        _state = PlayState::Playing;
        d->Play();
        // Comes after the director's Play because the speed can only be set on a graph that has a
        // root node.
        ApplyTimeScale();
        _start.OnNext({});
        _play.OnNext({});
    } else if (_state == PlayState::Paused) {
        d->Evaluate();
        _state = PlayState::Playing;
        d->Play();
        ApplyTimeScale();
        _play.OnNext({});
    }
}

void PlayableDirectorPlayer::Pause() {
    PlayableDirector* d = _director.get();
    if (!d || _state != PlayState::Playing) return;
    _state = PlayState::Paused;
    KeepTimeAndStop(*d);
    _pause.OnNext({});
}

void PlayableDirectorPlayer::Kill(bool complete) {
    PlayableDirector* d = _director.get();
    if (!d || _state == PlayState::Stopped) return;
    _state = PlayState::Stopped;
    // In loop mode the complete flag has no effect: the time is kept and only the kill event is
    // emitted.
    if (complete && d->extrapolationMode() != DirectorWrapMode::Loop) {
        JumpToEnd(*d);
        return;
    }
    KeepTimeAndStop(*d);
    _kill.OnNext({});
}

void PlayableDirectorPlayer::Complete() {
    PlayableDirector* d = _director.get();
    if (!d || _state == PlayState::Stopped || d->extrapolationMode() == DirectorWrapMode::Loop) return;
    _state = PlayState::Stopped;
    JumpToEnd(*d);
}

// Emits step-complete, complete and kill in that order, after the state and loop count are
// updated. It does not touch the director, whose time stays where the timeline left it.
void PlayableDirectorPlayer::NaturalEnd() {
    _completedLoops = 1;
    _state = PlayState::Stopped;
    _stepComplete.OnNext({});
    _complete.OnNext({});
    _kill.OnNext({});
}

void PlayableDirectorPlayer::OnDirectorStopped() {
    // Only a stop that arrives while Playing is the timeline's own end; the stops made by Pause,
    // Kill and Complete find another state here.
    if (_state == PlayState::Playing) NaturalEnd();
}

void PlayableDirectorPlayer::Start() {
    PlayableDirector* d = _director.get();
    // A director that is already running is adopted as a play in progress: the state and speed are
    // brought into line without restarting it or changing its time.
    if (d && d->state() == engine::PlayState::Playing) {
        _state = PlayState::Playing;
        ApplyTimeScale();
        _start.OnNext({});
        _play.OnNext({});
    }
    if (d) {
        // The director may outlive this component: the handler checks that it is still here,
        // and OnDestroy takes it off the director.
        engine::Handle<PlayableDirectorPlayer> self(this);
        _stoppedId = d->stopped().Add([self](PlayableDirector&) {
            if (PlayableDirectorPlayer* player = self.get()) player->OnDirectorStopped();
        });
        // Remembered apart from _director, which SetDirector can change later; _stoppedId belongs
        // to this director and must be removed from it.
        _subscribed = d;
    }
    // The check loops without an exit of its own, so the destroy token is what ends it.
    CompletionCheck(GetCancellationTokenOnDestroy()).Forget(this);
}

engine::Task<> PlayableDirectorPlayer::CompletionCheck(engine::CancellationToken token) {
    for (;;) {
        // Before this frame's updates: the time the director shows now.
        co_await engine::Yield(engine::FramePhase::EarlyUpdate, token);
        PlayableDirector* d = _director.get();
        // Sampled anew each frame, so a backward seek made between the last check and this point
        // is not counted as a loop.
        const double previous = d ? d->time() : 0.0;
        // After every update of the frame, the directors' advance included.
        co_await engine::Yield(engine::FramePhase::Update, token);
        // Fetched again because the director may have gone or been replaced during the wait. With
        // none, the loop carries on and picks up a later one.
        d = _director.get();
        if (!d) continue;
        const DirectorWrapMode mode = d->extrapolationMode();
        // Time running backwards within the frame marks a wrap: 3.9 s before and 0.1 s after on a
        // 4 s timeline counts one loop.
        if (mode == DirectorWrapMode::Loop && d->time() < previous) {
            ++_completedLoops;
            _stepComplete.OnNext({});
        }
        // A hold-mode timeline stays at its last frame, so its end is found by comparing times.
        // NaturalEnd sets Stopped, which keeps this from firing again on the following frames.
        if (d->playableGraph() && d->extrapolationMode() == DirectorWrapMode::Hold && d->time() >= d->duration() &&
            _state != PlayState::Stopped)
            NaturalEnd();
    }
}

void PlayableDirectorPlayer::OnDestroy() {
    // The handle yields null if the director was destroyed first, and then there is nothing to
    // unsubscribe from.
    if (PlayableDirector* d = _subscribed.get()) d->stopped().Remove(_stoppedId);
    _subscribed.Reset();
    _start.OnCompleted();
    _play.OnCompleted();
    _pause.OnCompleted();
    _stepComplete.OnCompleted();
    _complete.OnCompleted();
    _kill.OnCompleted();
}

} // namespace Vortane
