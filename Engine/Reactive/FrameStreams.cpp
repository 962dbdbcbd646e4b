/*
 * Builds streams driven by the runtime's frame phases, and adapts tasks without a result. Each
 * subscription registers its own phase handler on the current runtime, and disposing it removes
 * that handler.
 */
#include "Engine/Reactive/FrameStreams.h"

namespace engine {

Observable<long> EveryFrameIn(FramePhase phase) {
    return Observable<long>([phase](detail::SinkPtr<long> sink) {
        Runtime* runtime = &Runtime::Current();
        int id = runtime->AddPhaseHandler(phase, [sink, runtime] { sink->Next(runtime->time().frameCount); });
        return Disposable([runtime, id] {
            // The captured pointer may outlive its runtime, so it is compared with the current one
            // before use.
            if (Runtime::TryCurrent() == runtime) runtime->RemovePhaseHandler(id);
        });
    });
}

Observable<long> Timer(float seconds) {
    return Observable<long>([seconds](detail::SinkPtr<long> sink) {
        Runtime* runtime = &Runtime::Current();
        float due = runtime->time().time + seconds;
        // The handler needs its own id, which is known only after registration, so both share this
        // cell.
        auto id = std::make_shared<int>(0);
        *id = runtime->AddPhaseHandler(FramePhase::Update, [sink, runtime, due, id] {
            if (runtime->time().time + 1e-6f < due) return;
            runtime->RemovePhaseHandler(*id);
            sink->Next(0);
            sink->Completed();
        });
        return Disposable([runtime, id] {
            if (Runtime::TryCurrent() == runtime) runtime->RemovePhaseHandler(*id);
        });
    });
}

Observable<long> Interval(float seconds) {
    return Observable<long>([seconds](detail::SinkPtr<long> sink) {
        Runtime* runtime = &Runtime::Current();
        auto next = std::make_shared<float>(runtime->time().time + seconds);
        auto count = std::make_shared<long>(0);
        int id = runtime->AddPhaseHandler(FramePhase::Update, [sink, runtime, next, count, seconds] {
            // Catches up after a long frame: with 0.1 seconds, a jump from 0 to 0.35 emits 0, 1
            // and 2. A zero or negative interval steps by 1 ms so the loop can end.
            while (runtime->time().time + 1e-6f >= *next && !sink->stopped) {
                *next += seconds > 0 ? seconds : 1e-3f;
                sink->Next((*count)++);
            }
        });
        return Disposable([runtime, id] {
            if (Runtime::TryCurrent() == runtime) runtime->RemovePhaseHandler(id);
        });
    });
}

// Supplies a Unit result so the generic FromTask has a value to emit when the task finishes.
Observable<Unit> FromTask(std::function<Task<>(CancellationToken)> factory) {
    // The lambda lives in the stream's factory for as long as each run awaits it.
    return FromTask<Unit>([factory](CancellationToken token) -> Task<Unit> {
        co_await factory(token);
        co_return Unit{};
    });
}

} // namespace engine
