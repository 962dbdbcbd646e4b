#pragma once
#include "Engine/Render/Renderer.h"

namespace engine {

/// Draws the mesh of the MeshFilter on the same object with the material list. Game thread.
class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    /// The filter's shared-mesh bounds carried into world space by the object's transform; an
    /// empty box at the object's position without a filter or mesh.
    Bounds bounds() const override;
};

} // namespace engine
