#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Asset.h"

namespace engine {

/// The states an Animator can play on its base layer; the first state is the default one.
/// Held by std::shared_ptr and shared between animators. Game thread.
class RuntimeAnimatorController : public Asset {
public:
    /// One state of the base layer.
    struct State {
        /// State name, unique within the controller ("Run"); its full path is "Base Layer." + name.
        std::string name;
        /// Length of one pass in seconds (> 0 for the state's time to advance).
        float length = 1.0f;
        /// Whether the state repeats after one pass.
        bool loop = false;
    };

    /// The states in authoring order.
    const std::vector<State>& states() const noexcept { return _states; }
    /// Replaces the states.
    void SetStates(std::vector<State> states) { _states = std::move(states); }
    /// Appends a state.
    void AddState(std::string name, float length, bool loop);

private:
    std::vector<State> _states;
};

} // namespace engine
