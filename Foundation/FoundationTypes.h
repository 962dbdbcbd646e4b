#pragma once

namespace Vortane {

/// The foundation's loadable types.
struct FoundationTypes {
    /// Registers PlayableDirectorPlayer, the timeline player tester and its buttons with the
    /// ComponentRegistry, and "CanvasGroupControlTrack" with the timeline track kinds. Start-up,
    /// game thread; calling again does no harm.
    static void Register();
};

} // namespace Vortane
