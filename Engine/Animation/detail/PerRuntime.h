#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Core/FramePhase.h"
#include "Engine/Core/Runtime.h"

namespace engine::detail {

/// One `State` per live runtime, ticked by a phase handler of that runtime. The handler owns the
/// state, so it goes with its runtime; `For` hands out the state of the current runtime, making
/// it (and its handler) on first use. Game thread.
template <class State>
class PerRuntime {
public:
    /// The state of the current runtime; `tick` is registered for `phase` when it is made.
    static std::shared_ptr<State> For(FramePhase phase, void (*tick)(State&)) {
        Runtime& runtime = Runtime::Current();
        auto& entries = Entries();
        std::erase_if(entries, [](const auto& e) { return e.second.expired(); });
        for (auto& [owner, weak] : entries)
            if (owner == &runtime)
                if (auto state = weak.lock()) return state;
        auto state = std::make_shared<State>();
        runtime.AddPhaseHandler(phase, [state, tick] { tick(*state); });
        entries.emplace_back(&runtime, state);
        return state;
    }

private:
    static std::vector<std::pair<Runtime*, std::weak_ptr<State>>>& Entries() {
        static std::vector<std::pair<Runtime*, std::weak_ptr<State>>> entries;
        return entries;
    }
};

} // namespace engine::detail
