#pragma once

namespace engine {

/// The render library's loadable components.
struct RenderComponents {
    /// Registers Camera, MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light, ParticleSystem and
    /// VirtualCamera with the ComponentRegistry. Start-up, game thread.
    static void Register();
};

} // namespace engine
