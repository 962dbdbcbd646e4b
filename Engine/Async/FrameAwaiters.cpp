/*
 * Suspends coroutines until a poll succeeds in a chosen frame phase. Awaiting stores the coroutine
 * handle in a shared state and posts a tick; a tick polls, then either resumes the coroutine or
 * posts the next tick. Cancellation takes the same resume path, and await_resume turns the
 * recorded outcome into a return or an exception. Once the finished flag is set, leftover ticks
 * and late cancellations do nothing.
 */
#include "Engine/Async/FrameAwaiters.h"

#include <thread>
#include <utility>

#include "Engine/Core/Runtime.h"

namespace engine {
namespace detail {

// The posted callback shares ownership of the state, so a tick still queued after the FrameWait is
// gone finds a live state and returns at once.
void FrameWaitState::Schedule() {
    runtime->Post(phase, [self = shared_from_this()] { self->Tick(); });
}

void FrameWaitState::Tick() {
    if (finished || !handle) return;
    bool ready;
    try {
        ready = poll();
    } catch (...) {
        // Kept for await_resume, so the exception surfaces in the waiting coroutine rather than in
        // the code running the phase.
        error = std::current_exception();
        ready = true;
    }
    if (ready) Resume();
    else Schedule();
}

void FrameWaitState::Resume() {
    if (finished) return;
    // Set before resuming, because the coroutine may destroy its FrameWait or cancel the token
    // while it runs.
    finished = true;
    registration.Dispose();
    auto h = std::exchange(handle, {});
    if (h) h.resume();
}

void FrameWaitState::Cancel() {
    if (finished) return;
    cancelled = true;
    Resume();
}

} // namespace detail

FrameWait::FrameWait(FramePhase phase, std::function<bool()> poll, CancellationToken token)
    : _state(std::make_shared<detail::FrameWaitState>()), _token(std::move(token)) {
    _state->phase = phase;
    _state->poll = std::move(poll);
    _state->runtime = &Runtime::Current();
}

FrameWait::~FrameWait() {
    if (_state && !_state->finished) {
        // The waiting coroutine is being destroyed: forget it.
        _state->finished = true;
        _state->handle = {};
        _state->registration.Dispose();
    }
}

void FrameWait::await_suspend(std::coroutine_handle<> handle) {
    _state->handle = handle;
    if (_token.CanBeCanceled()) {
        std::weak_ptr<detail::FrameWaitState> weak = _state;
        auto queue = _state->runtime->gameThreadQueue();
        auto gameThread = _state->runtime->gameThreadId();
        // Cancel resumes the coroutine, so a cancellation from another thread is posted to the
        // game thread; the weak pointer keeps the callback from prolonging the state's life.
        _state->registration = _token.Register([weak, queue, gameThread] {
            if (std::this_thread::get_id() == gameThread) {
                if (auto s = weak.lock()) s->Cancel();
            } else {
                queue->Post([weak] {
                    if (auto s = weak.lock()) s->Cancel();
                });
            }
        });
    }
    if (!_state->finished) _state->Schedule();
}

void FrameWait::await_resume() {
    if (!_state->finished) { // await_ready answered true: the token was cancelled before the wait
        _state->finished = true;
        throw OperationCanceledException();
    }
    if (_state->cancelled) throw OperationCanceledException();
    if (_state->error) std::rethrow_exception(_state->error);
}

FrameWait Yield(FramePhase phase, CancellationToken token) {
    return FrameWait(phase, [] { return true; }, std::move(token));
}

FrameWait NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

// Called in frame 10, when the next is 11, a count of 1 gives target 11 and 3 gives 13; 0 or less
// gives 10, already met at the first poll.
FrameWait DelayFrame(int frames, CancellationToken token) {
    auto& runtime = Runtime::Current();
    // Frame n runs with frameCount == n; the next frame to begin is nextFrameNumber().
    long target = runtime.nextFrameNumber() + std::max(0, frames) - 1;
    Runtime* r = &runtime;
    return FrameWait(FramePhase::Update, [r, target] { return r->time().frameCount >= target; }, std::move(token));
}

FrameWait Delay(int milliseconds, bool ignoreTimeScale, CancellationToken token) {
    auto& runtime = Runtime::Current();
    Runtime* r = &runtime;
    const double due = (ignoreTimeScale ? runtime.time().unscaledTime : runtime.time().time) + milliseconds / 1000.0;
    return FrameWait(
        FramePhase::Update,
        [r, due, ignoreTimeScale] {
            double now = ignoreTimeScale ? r->time().unscaledTime : r->time().time;
            // The tolerance absorbs rounding in the clock, so a frame a hair short of the due time
            // still counts.
            return now + 1e-6 >= due;
        },
        std::move(token));
}

FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return FrameWait(FramePhase::Update, std::move(predicate), std::move(token));
}

FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return FrameWait(FramePhase::Update, [p = std::move(predicate)] { return !p(); }, std::move(token));
}

FrameWait WaitUntilCanceled(CancellationToken token) {
    // The poll never succeeds, so the await can only end by throwing OperationCanceledException.
    return FrameWait(FramePhase::Update, [] { return false; }, std::move(token));
}

} // namespace engine
