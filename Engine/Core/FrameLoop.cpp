/*
 * Runs a frame as a fixed sequence of phases, each combining behaviour callbacks, persistent
 * handlers and one-shot posted actions. Step advances the clock, then walks the phases in the
 * order of their enum values. Within a phase, per-frame behaviour callbacks come first, then
 * handlers, then posted actions. Handlers and actions may add, remove or post more while they run,
 * so the lists are changed in ways that leave a walk in progress intact.
 */
#include "Engine/Core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/Core/BehaviourScheduler.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/GameThreadQueue.h"
#include "Engine/Core/InputState.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneLoading.h"

namespace engine {

FrameLoop::FrameLoop(FrameClock& clock, InputState& input, BehaviourScheduler& behaviours, SceneLoading& scenes,
                     GameThreadQueue& gameQueue)
    : _clock(clock), _input(input), _behaviours(behaviours), _scenes(scenes), _gameQueue(gameQueue) {}

void FrameLoop::Step(float unscaledDeltaSeconds) {
    _clock.BeginFrame(unscaledDeltaSeconds);
    _inFrame = true;
    // The numeric order of FramePhase is the execution order, so reordering the enum reorders the
    // frame.
    for (int p = 0; p < kFramePhaseCount; ++p) RunPhase(static_cast<FramePhase>(p));
    _phase = FramePhase::SceneLoad;
    _clock.EndFrame();
    _inFrame = false;
}

void FrameLoop::RunPhase(FramePhase phase) {
    _phase = phase;
    if (phase != FramePhase::FixedUpdate) BeginRun(phase); // each fixed step is a run of its own
    switch (phase) {
    case FramePhase::Input:
        _input.BeginFrame();
        RunHandlers(phase);
        RunPosted(phase);
        break;
    case FramePhase::EarlyUpdate:
        _behaviours.RunPendingStarts();
        _behaviours.Run("EarlyUpdate", &Behaviour::EarlyUpdate);
        RunHandlers(phase);
        RunPosted(phase);
        break;
    case FramePhase::FixedUpdate:
        _clock.BeginFixedSteps();
        // May run zero times in a short frame; handlers and posted actions of this phase then wait
        // for a later frame that has a step. With several steps, the handlers run once in each.
        while (_clock.BeginFixedStep()) {
            BeginRun(phase);
            _behaviours.RunPendingStarts();
            _behaviours.Run("FixedUpdate", &Behaviour::FixedUpdate);
            RunHandlers(phase);
            RunPosted(phase);
            _clock.EndFixedStep();
        }
        _clock.EndFixedSteps();
        break;
    case FramePhase::Update:
        // Repeated here so that behaviours that joined after the early phase can get Start before
        // their first Update.
        _behaviours.RunPendingStarts();
        _behaviours.Run("Update", &Behaviour::Update);
        RunHandlers(phase);
        RunPosted(phase);
        // Drained once per frame, after the handlers and posted actions of Update.
        RunGameThreadQueue();
        break;
    case FramePhase::LateUpdate:
        _behaviours.Run("LateUpdate", &Behaviour::LateUpdate);
        RunHandlers(phase);
        RunPosted(phase);
        break;
    case FramePhase::Animation:
    case FramePhase::Render:
    case FramePhase::EndOfFrame:
        RunHandlers(phase);
        RunPosted(phase);
        break;
    case FramePhase::Destruction:
        RunHandlers(phase);
        RunPosted(phase);
        // Comes last, so this phase's handlers and posted actions run before destruction.
        _behaviours.RunDestruction();
        break;
    case FramePhase::SceneLoad:
        RunHandlers(phase);
        RunPosted(phase);
        _scenes.RunPending();
        break;
    }
    // Placed after the switch, when no callback started by this phase is still on the stack.
    _behaviours.Compact();
}

void FrameLoop::RunHandlers(FramePhase phase) {
    const int slot = static_cast<int>(phase);
    auto& handlers = _handlers[slot];
    const long run = _runs[slot];
    ++_walking;
    // By index: handlers added meanwhile go to the back (and wait for the next run); removed ones
    // stay in place, marked, until the walk is over.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // The reference survives handlers being added by run(), because push_back on a deque does
        // not move existing elements.
        Handler& handler = handlers[i];
        if (handler.removed || handler.firstRun > run) continue;
        // Caught per handler, so one that throws a standard exception does not keep the rest from
        // running.
        try {
            handler.run();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a frame phase handler: ") + e.what());
        }
    }
    --_walking;
    DropRemovedHandlers();
}

void FrameLoop::RunPosted(FramePhase phase) {
    auto& slot = _posted[static_cast<int>(phase)];
    if (slot.empty()) return;
    std::vector<std::function<void()>> actions;
    // Swapping empties the slot before anything runs. An action that posts to its own phase
    // therefore queues for the next run of that phase and does not grow the vector being walked.
    actions.swap(slot);
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a posted action: ") + e.what());
        }
    }
}

void FrameLoop::RunGameThreadQueue() {
    for (auto& action : _gameQueue.Take()) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a game-thread action: ") + e.what());
        }
    }
}

void FrameLoop::Post(FramePhase phase, std::function<void()> action) {
    _posted[static_cast<int>(phase)].push_back(std::move(action));
}

int FrameLoop::AddHandler(FramePhase phase, std::function<void()> handler) {
    const int slot = static_cast<int>(phase);
    const int id = _nextHandlerId++;
    // If the slot's run count is 5, the handler gets firstRun 6 and is skipped while the count is
    // still 5.
    _handlers[slot].push_back({id, _runs[slot] + 1, false, std::move(handler)});
    return id;
}

void FrameLoop::RemoveHandler(int id) {
    for (auto& handlers : _handlers) {
        for (auto& handler : handlers) {
            // An unknown or already removed id matches nothing, and the call has no effect.
            if (handler.id != id || handler.removed) continue;
            handler.removed = true;
            _handlersRemoved = true;
            DropRemovedHandlers();
            return;
        }
    }
}

void FrameLoop::DropRemovedHandlers() {
    // Walks can nest, so _walking is a count: the lists are rebuilt only when the outermost walk
    // has finished, never under a handler that is still running.
    if (_walking > 0 || !_handlersRemoved) return;
    // The dropped handlers go only once the lists are whole again: what they hold may remove more.
    std::vector<Handler> dropped;
    for (auto& handlers : _handlers) {
        // Rebuilding in order keeps the remaining handlers in the order they were added.
        std::deque<Handler> kept;
        for (auto& handler : handlers) {
            if (handler.removed) dropped.push_back(std::move(handler));
            else kept.push_back(std::move(handler));
        }
        handlers.swap(kept);
    }
    // Cleared before the dropped handlers are destroyed at the end of the scope. A removal made by
    // one of their destructors can then set the flag again and do its own cleanup.
    _handlersRemoved = false;
}

} // namespace engine
