#pragma once
#include <functional>
#include <memory>

#include "Engine/Math/Matrix4x4.h"
#include "Engine/Render/GraphicsContext.h"

namespace engine {

class Camera;

/// What the last frame drew.
struct RenderStats {
    /// GL draw calls of the frame, shadow pass, particles and overlays included.
    int drawCalls = 0;
    /// Renderers drawn in the main pass (seen by the camera).
    int visibleRenderers = 0;
    /// Renderers left out because the camera does not see them.
    int culledRenderers = 0;
    /// Particles drawn.
    int particles = 0;
};

/// Draws the current runtime's scenes (the active one and the persistent one) into a graphics
/// context, as the main camera (Camera::main(), else the first enabled camera) sees them: a
/// shadow map from the directional light, the mesh renderers and skinned mesh renderers that
/// the camera sees (Renderer visibility), one sub-mesh per material entry, skinned meshes posed
/// on the GPU from their bones, then the particles, then the overlays (the UI). Opaque draws are
/// batched by material and mesh: objects that share both go in one instanced draw. Without a
/// camera it clears the frame. Game thread, with the context's GL context current.
class SceneRenderer {
public:
    /// Compiles the shaders in `context`; throws GraphicsContextException when they do not build.
    explicit SceneRenderer(GraphicsContext& context);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame of the current runtime into the context's framebuffer (not presented).
    void Render();
    /// What the last Render drew.
    const RenderStats& stats() const noexcept { return _stats; }
    /// The context drawn into.
    GraphicsContext& context() noexcept { return _context; }

    /// A pass drawn over the scene each frame, in the order added, with the framebuffer's size
    /// in pixels; it may add to the frame's draw calls through CountDrawCalls.
    using Overlay = std::function<void(int width, int height)>;
    /// Adds an overlay; returns its id.
    int AddOverlay(Overlay overlay);
    /// Removes an overlay added by AddOverlay (unknown ids are ignored).
    void RemoveOverlay(int id);
    /// Adds `count` draw calls to this frame's stats (overlays call it).
    void CountDrawCalls(int count) noexcept { _stats.drawCalls += count; }

    /// Edge length in texels of the square shadow map (2048 by default); applied next frame.
    int shadowMapSize() const noexcept { return _shadowMapSize; }
    void SetShadowMapSize(int texels);
    /// Distance in world units from the camera that shadows reach (40 by default).
    float shadowDistance() const noexcept { return _shadowDistance; }
    void SetShadowDistance(float distance) { _shadowDistance = distance; }

private:
    struct Impl;
    GraphicsContext& _context;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    int _shadowMapSize = 2048;
    float _shadowDistance = 40.0f;
};

} // namespace engine
