#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Tween/Ease.h"

namespace engine {

/// A value animated from a start to an end over `duration()` seconds, repeated `loops()` times
/// (-1: without end; each loop restarts from the start value). Made by the functions of
/// Tweens, which start it: it plays from the next update phase on, advancing by scaled game
/// time (real time after SetUpdate(true)) times its own timeScale(). The start value is taken
/// when it first advances. A completed tween is killed (it drops out and can no longer play).
///
/// Callbacks: OnStart at the first advance (then OnPlay); OnPlay also on each Play() that resumes
/// it; OnPause on Pause(); OnStepComplete at the end of each loop; OnComplete at the end of the
/// last; OnKill when it is killed (after OnComplete on a natural end). Goto and Complete() move it
/// without step-complete callbacks. A tween whose target is destroyed is killed. Held by
/// std::shared_ptr; the tween system keeps a running tween alive. Game thread.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings (chainable) ----------------------------------------------------------------
    /// Sets the easing of each loop (default Ease::OutQuad).
    Tween& SetEase(Ease ease);
    /// Sets the number of loops (1 by default; -1 or any negative: without end; 0 counts as 1).
    Tween& SetLoops(int loops);
    /// Sets the tween's own rate (1 = normal; negative values count as 0).
    Tween& SetTimeScale(float scale);
    /// With `ignoreTimeScale`, advances by real time instead of scaled game time.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Whether the tween is killed when it completes (default true).
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(Callback callback);
    Tween& OnPlay(Callback callback);
    Tween& OnPause(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    // --- control -----------------------------------------------------------------------------
    /// Resumes a paused tween (OnPlay once it has started); nothing when killed, complete or
    /// playing.
    void Play();
    /// Pauses a playing tween (OnPause); nothing otherwise.
    void Pause();
    /// Moves to `position` seconds from the start counting every loop (clamped to [0, full
    /// duration]; a NaN or infinite position on an endless tween leaves it where it is), applies
    /// the value, and plays on when `andPlay`, else keeps playing or paused as it was. Reaching
    /// the full duration completes it (OnComplete, then the kill when auto-killed).
    void Goto(float position, bool andPlay = false);
    /// Jumps to the end of the last loop and completes (OnComplete, then the kill when
    /// auto-killed); nothing on an endless, complete or killed tween.
    void Complete();
    /// Kills the tween (OnKill), after completing it first when `complete`; nothing when killed.
    void Kill(bool complete = false);

    // --- state -------------------------------------------------------------------------------
    /// Whether it has not been killed.
    bool IsActive() const noexcept { return !_killed; }
    /// Whether it advances.
    bool IsPlaying() const noexcept { return _playing && !_killed; }
    /// Whether it reached its end.
    bool IsComplete() const noexcept { return _complete; }
    /// Loops completed so far.
    int CompletedLoops() const noexcept { return _completedLoops; }
    /// The loop count (-1: without end).
    int loops() const noexcept { return _loops; }
    /// Seconds of one loop.
    float duration() const noexcept { return _duration; }
    /// Seconds of one loop, or with `includeLoops` of every loop (infinity without end).
    float Duration(bool includeLoops = true) const;
    /// Seconds since the start counting every loop.
    float Elapsed() const noexcept { return _elapsed; }
    /// The tween's own rate.
    float timeScale() const noexcept { return _timeScale; }
    /// The easing.
    Ease ease() const noexcept { return _ease; }

    /// Waits until the tween is killed or completes. Cancelling `token` kills the tween where it
    /// is (without completing) and ends the wait with OperationCanceledException.
    Task<> AwaitEnd(CancellationToken token = {});

    /// Advances by one frame of the tween's clock (`scaledDelta` or `unscaledDelta` seconds).
    /// Called by the tween system in the update phase; tests may call it directly.
    void Advance(float scaledDelta, float unscaledDelta);

protected:
    /// A tween of one loop of `duration` seconds (negative counts as 0).
    explicit Tween(float duration);
    /// Takes the start value (called once, at the first advance or Goto).
    virtual void Startup() = 0;
    /// Shows the value at eased progress `t` (0 start, 1 end) of a loop.
    virtual void Apply(float t) = 0;
    /// Whether the target is still there (a destroyed target kills the tween).
    virtual bool TargetAlive() const { return true; }

private:
    friend class TweenSystem;
    void EnsureStartup();
    void Show();
    void Finish();
    int LoopCount() const noexcept { return _loops < 0 ? std::numeric_limits<int>::max() : _loops; }
    void Raise(const Callback& callback);
    void NotifyEnd();

    float _duration;
    int _loops = 1;
    float _timeScale = 1.0f;
    bool _ignoreTimeScale = false;
    bool _autoKill = true;
    Ease _ease = Ease::OutQuad;
    float _elapsed = 0.0f;
    int _completedLoops = 0;
    bool _playing = true;
    bool _started = false;   // OnStart raised
    bool _startedUp = false; // start value taken
    bool _complete = false;
    bool _killed = false;
    Callback _onStart, _onPlay, _onPause, _onStepComplete, _onComplete, _onKill;
    std::vector<std::function<void()>> _endListeners; // AwaitEnd waits
};

} // namespace engine
