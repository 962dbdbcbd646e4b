/*
 * Runs the clock and life cycle of one tween. Advance adds a frame's delta to the elapsed time,
 * shows the value, raises the loop callbacks owed and finishes after the last loop; Goto and
 * Complete set the elapsed time directly and share the same EnsureStartup, Show and Finish steps.
 * Ending goes through Finish or Kill, and both wake the AwaitEnd waits through NotifyEnd.
 * Callbacks may pause or kill the tween or drop references to it, so flags are set before they run
 * and checked again afterwards.
 */
#include "Engine/Tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "Engine/Async/CompletionSource.h"

namespace engine {

Tween::Tween(float duration) : _duration(duration > 0.0f ? duration : 0.0f) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops) {
    // Keeps `_loops` at -1 or at least 1; the sign alone then marks an endless tween.
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    _timeScale = scale > 0.0f ? scale : 0.0f;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    _ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}
Tween& Tween::OnStart(Callback callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnPlay(Callback callback) {
    _onPlay = std::move(callback);
    return *this;
}
Tween& Tween::OnPause(Callback callback) {
    _onPause = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
    _onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    _onKill = std::move(callback);
    return *this;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    return _duration * static_cast<float>(_loops);
}

void Tween::Raise(const Callback& callback) {
    if (callback) {
        const Callback copy = callback; // the callback may replace itself
        copy();
    }
}

void Tween::EnsureStartup() {
    // Whichever of Advance, Goto and Complete comes first takes the start value; later calls must
    // not read it again.
    if (_startedUp) return;
    _startedUp = true;
    Startup();
}

void Tween::Show() {
    float t;
    // The end is tested before the remainder: for three 2 s loops, fmod(6, 2) is 0 and would show
    // the start value.
    if (_loops >= 0 && _elapsed >= Duration(true)) t = 1.0f;
    else if (_duration <= 0.0f) t = 1.0f;
    else t = std::fmod(_elapsed, _duration) / _duration;
    Apply(Evaluate(_ease, t));
}

void Tween::Finish() {
    _complete = true;
    _playing = false;
    // OnComplete may drop the last outside reference, and members are still used after it.
    auto keep = shared_from_this();
    Raise(_onComplete);
    // A kill from inside OnComplete has already notified the waits.
    if (_killed) return;
    NotifyEnd();
    if (_autoKill) Kill(false);
}

void Tween::NotifyEnd() {
    // Takes the list first, so a listener that begins a new wait does not change the vector being
    // walked.
    auto listeners = std::move(_endListeners);
    _endListeners.clear();
    for (auto& listener : listeners) listener();
}

// Takes no reference of its own, so the caller must hold the tween while its callbacks run.
void Tween::Advance(float scaledDelta, float unscaledDelta) {
    if (_killed || !_playing) return;
    // Comes before EnsureStartup because a getter may read the target without testing it.
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    EnsureStartup();
    if (!_started) {
        _started = true;
        Raise(_onStart);
        if (_killed || !_playing) return;
        Raise(_onPlay);
        if (_killed || !_playing) return;
    }
    const float delta = (_ignoreTimeScale ? unscaledDelta : scaledDelta) * _timeScale;
    const bool endless = _loops < 0;
    int loopsNow;
    if (_duration <= 0.0f) {
        // A tween of no length ends a loop in every frame (all of them at once when counted).
        loopsNow = endless ? _completedLoops + 1 : _loops;
    } else {
        _elapsed += delta;
        if (!endless && _elapsed >= Duration(true)) _elapsed = Duration(true);
        const double passes = std::floor(static_cast<double>(_elapsed) / _duration);
        // The cap keeps the cast within int on an endless tween.
        loopsNow = static_cast<int>(std::min<double>(passes, LoopCount()));
    }
    Show();
    // A long frame can end several loops: with 2 s loops, going from 1.5 s to 4.5 s raises
    // OnStepComplete twice.
    while (_completedLoops < loopsNow) {
        ++_completedLoops;
        Raise(_onStepComplete);
        if (_killed) return;
    }
    // A step callback may already have completed a tween that is not auto-killed; the flag
    // prevents a second OnComplete.
    if (!endless && _completedLoops >= _loops && !_complete) Finish();
}

void Tween::Play() {
    if (_killed || _playing || _complete) return;
    _playing = true;
    // Before the first advance OnPlay is left to Advance, which raises it after OnStart.
    if (_started) Raise(_onPlay);
}

void Tween::Pause() {
    if (_killed || !_playing) return;
    _playing = false;
    Raise(_onPause);
}

void Tween::Goto(float position, bool andPlay) {
    if (_killed) return;
    const bool endless = _loops < 0;
    // Infinity has no place within a loop here, while on a counted tween it clamps to the end.
    if (endless && !std::isfinite(position)) return;
    if (std::isnan(position)) position = 0.0f;
    auto keep = shared_from_this();
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    EnsureStartup();
    const float full = Duration(true);
    _elapsed = std::clamp(position, 0.0f, full);
    // For three 2 s loops, Goto(5) counts 2 loops done and Show gets t = 0.5 before easing.
    _completedLoops = _duration > 0.0f ? static_cast<int>(std::min<double>(std::floor(_elapsed / _duration), LoopCount()))
                                       : (endless ? _completedLoops : _loops);
    Show();
    if (!endless && _elapsed >= full) {
        _completedLoops = _loops;
        if (!_complete) Finish();
        return;
    }
    // Moving back from the end reopens a tween kept by SetAutoKill(false); it stays stopped until
    // Play, since Finish cleared `_playing`.
    _complete = false;
    if (andPlay) Play();
}

void Tween::Complete() {
    if (_killed || _complete || _loops < 0) return;
    auto keep = shared_from_this();
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    EnsureStartup();
    _elapsed = Duration(true);
    _completedLoops = _loops;
    Show();
    Finish();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    auto keep = shared_from_this();
    if (complete) {
        Complete();
        // With auto-kill on, Finish has already killed it and raised OnKill.
        if (_killed) return;
    }
    _killed = true;
    _playing = false;
    Raise(_onKill);
    NotifyEnd();
}

Task<> Tween::AwaitEnd(CancellationToken token) {
    if (_killed || _complete) co_return;
    auto self = shared_from_this();
    CompletionSource<> done;
    auto cancelled = std::make_shared<bool>(false);
    // Shares `cancelled` with the token's handler, which sets it before Kill; the listener run by
    // that kill then reports a cancellation and not a normal end.
    _endListeners.push_back([done, cancelled]() mutable {
        if (*cancelled) done.TrySetCanceled();
        else done.TrySetResult();
    });
    std::weak_ptr<Tween> weak = self;
    auto registration = token.Register([weak, done, cancelled]() mutable {
        *cancelled = true;
        if (auto tween = weak.lock()) tween->Kill(false);
        done.TrySetCanceled();
    });
    co_await done;
}

} // namespace engine
