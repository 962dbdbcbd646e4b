/*
 * Adds the two component types of the animation library to the engine's component registry in one
 * call.
 */
#include "Engine/Animation/AnimationComponents.h"

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/ComponentRegistry.h"

namespace engine {

void AnimationComponents::Register() {
    ComponentRegistry::Register<AnimationPlayer>();
    ComponentRegistry::Register<Animator>();
}

} // namespace engine
