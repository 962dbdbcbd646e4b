/*
 * Appends states as given; the caller keeps names unique and lengths positive.
 */
#include "Engine/Animation/RuntimeAnimatorController.h"

namespace engine {

void RuntimeAnimatorController::AddState(std::string name, float length, bool loop) {
    _states.push_back(State{std::move(name), length, loop});
}

} // namespace engine
