#pragma once
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "Engine/Core/FramePhase.h"

namespace engine {

class BehaviourScheduler;
class FrameClock;
class GameThreadQueue;
class InputState;
class SceneLoading;

/// The frame loop of a runtime: runs one frame through every FramePhase, in order, and holds what
/// runs in the phases besides the behaviours: the actions posted for one run of a phase and the
/// handlers that run in every run of it. Owned by Runtime; game thread.
///
/// Handler runs are stable: a handler added while its phase runs (by a behaviour of that phase, a
/// Start, another handler, a posted action) starts with the next run of the phase; one removed
/// before its turn does not run; adding or removing never makes another handler skip or repeat a
/// run. Each fixed step is one run of FixedUpdate.
class FrameLoop {
public:
    /// A loop over the runtime's parts, which all outlive it.
    FrameLoop(FrameClock& clock, InputState& input, BehaviourScheduler& behaviours, SceneLoading& scenes,
              GameThreadQueue& gameQueue);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Runs one frame whose real length is `unscaledDeltaSeconds` through every phase.
    void Step(float unscaledDeltaSeconds);
    /// The phase running now (FramePhase::SceneLoad between frames).
    FramePhase currentPhase() const noexcept { return _phase; }
    /// Whether a frame is running.
    bool inFrame() const noexcept { return _inFrame; }

    /// Runs `action` once, in the next run of `phase` after its behaviours and handlers; posted
    /// while `phase` runs its actions, in the next frame.
    void Post(FramePhase phase, std::function<void()> action);
    /// Registers `handler` for every run of `phase` from the next one on (after the phase's
    /// behaviours, in registration order); returns its id.
    int AddHandler(FramePhase phase, std::function<void()> handler);
    /// Removes the handler `id`; unknown ids are ignored. Safe from inside any handler.
    void RemoveHandler(int id);

private:
    struct Handler {
        int id;
        long firstRun; // the first run of its phase the handler takes part in
        bool removed;
        std::function<void()> run;
    };

    void RunPhase(FramePhase phase);
    /// Starts a run of `phase`: handlers added from now on wait for the next run.
    void BeginRun(FramePhase phase) noexcept { ++_runs[static_cast<int>(phase)]; }
    void RunHandlers(FramePhase phase);
    void RunPosted(FramePhase phase);
    void RunGameThreadQueue();
    void DropRemovedHandlers();

    FrameClock& _clock;
    InputState& _input;
    BehaviourScheduler& _behaviours;
    SceneLoading& _scenes;
    GameThreadQueue& _gameQueue;

    FramePhase _phase = FramePhase::SceneLoad;
    bool _inFrame = false;
    std::array<std::vector<std::function<void()>>, kFramePhaseCount> _posted;
    // A deque keeps a running handler in place while others are added behind it.
    std::array<std::deque<Handler>, kFramePhaseCount> _handlers;
    std::array<long, kFramePhaseCount> _runs{}; // runs of each phase begun so far
    int _walking = 0;                           // handler walks under way
    bool _handlersRemoved = false;              // removed handlers wait for the walks to end
    int _nextHandlerId = 1;
};

} // namespace engine
