/*
 * Computes world-space bounds from the sibling MeshFilter on each call, storing nothing, so a
 * moved object or swapped mesh shows up at once.
 */
#include "Engine/Render/MeshRenderer.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(filter->sharedMesh()->bounds(), transform().localToWorldMatrix());
}

} // namespace engine
