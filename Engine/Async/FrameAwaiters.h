#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "Engine/Core/Cancellation.h"
#include "Engine/Core/FramePhase.h"

namespace engine {

class Runtime;

namespace detail {
/// A wait checked once per frame in one phase; shared by the awaiter, the runtime's posted action
/// and the cancellation callback, so whichever outlives the others finds it finished.
struct FrameWaitState : std::enable_shared_from_this<FrameWaitState> {
    std::coroutine_handle<> handle;
    std::function<bool()> poll;   // true: resume
    FramePhase phase = FramePhase::Update;
    Runtime* runtime = nullptr;
    CancellationRegistration registration;
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr error;

    void Schedule();
    void Tick();
    void Resume();
    void Cancel();
};
} // namespace detail

/// Awaitable that resumes when `poll` answers true, tested once per frame in `phase` (first in
/// the next run of that phase). Cancelling `token` ends the wait with OperationCanceledException;
/// an error thrown by `poll` ends it with that error. Destroying the waiting coroutine unregisters
/// the wait. Game thread.
class FrameWait {
public:
    FrameWait(FramePhase phase, std::function<bool()> poll, CancellationToken token);
    FrameWait(FrameWait&&) noexcept = default;
    FrameWait(const FrameWait&) = delete;
    ~FrameWait();

    bool await_ready() const noexcept { return _token.IsCancellationRequested(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume();

private:
    std::shared_ptr<detail::FrameWaitState> _state;
    CancellationToken _token;
};

/// Resumes at the next run of `phase` (in the next frame when that phase has passed or is running).
FrameWait Yield(FramePhase phase = FramePhase::Update, CancellationToken token = {});
/// Resumes in the update phase of the next frame.
FrameWait NextFrame(CancellationToken token = {});
/// Resumes in the update phase after `frames` frames.
FrameWait DelayFrame(int frames, CancellationToken token = {});
/// Resumes in the first update phase at which `milliseconds` of scaled time (or unscaled time with
/// `ignoreTimeScale`) have passed since the call.
FrameWait Delay(int milliseconds, bool ignoreTimeScale = false, CancellationToken token = {});
/// Resumes in the first update phase (from the next one on) in which `predicate` is true.
FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
/// Resumes in the first update phase (from the next one on) in which `predicate` is false.
FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
/// Resumes only when `token` is cancelled, with OperationCanceledException (a wait that never
/// completes otherwise).
FrameWait WaitUntilCanceled(CancellationToken token);

} // namespace engine
