#pragma once

namespace engine {

/// The animation library's loadable components.
struct AnimationComponents {
    /// Registers AnimationPlayer and Animator with the ComponentRegistry. Start-up, game thread.
    static void Register();
};

} // namespace engine
