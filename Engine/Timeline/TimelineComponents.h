#pragma once

namespace engine {

/// The timeline library's loadable parts.
struct TimelineComponents {
    /// Registers PlayableDirector with the ComponentRegistry and the timeline asset loader.
    /// Start-up, game thread.
    static void Register();
};

} // namespace engine
