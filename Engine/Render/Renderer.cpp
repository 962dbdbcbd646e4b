/*
 * Keeps a renderer's material list and answers visibility from its world box. One flag,
 * _ownMaterials, says whether the list holds private copies; the setters and materials() change
 * list and flag together, and isVisible() relies on the bounds() of the derived class.
 */
#include "Engine/Render/Renderer.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Render/Camera.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownMaterials = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!_ownMaterials) {
        // Copies are made per slot: one material in two slots becomes two separate instances.
        // Later calls skip the loop, so names don't gather a second suffix.
        for (auto& material : _materials) {
            if (!material) continue;
            auto copy = material->Clone();
            copy->name = material->name + " (Instance)";
            material = std::move(copy);
        }
        _ownMaterials = true;
    }
    return _materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownMaterials = true;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds box = bounds();
    for (Camera* camera : Camera::allCameras())
        if (camera->SeesBounds(box)) return true;
    return false;
}

Bounds Renderer::TransformBounds(const Bounds& localBounds, const Matrix4x4& localToWorld) {
    // Centre moves as a point; each world half-size is the sum of the absolute matrix entries
    // of its row times the local half-sizes.
    const Vector3 e = localBounds.extents;
    Bounds result;
    result.center = localToWorld.MultiplyPoint3x4(localBounds.center);
    // Example: a quarter turn about z has m01 = -1 and m10 = 1, so half-sizes (2, 1, 1) become (1,
    // 2, 1); without abs the first would be -1.
    result.extents = Vector3(std::abs(localToWorld.m00) * e.x + std::abs(localToWorld.m01) * e.y + std::abs(localToWorld.m02) * e.z,
                             std::abs(localToWorld.m10) * e.x + std::abs(localToWorld.m11) * e.y + std::abs(localToWorld.m12) * e.z,
                             std::abs(localToWorld.m20) * e.x + std::abs(localToWorld.m21) * e.y + std::abs(localToWorld.m22) * e.z);
    return result;
}

void Renderer::VisitFields(FieldVisitor& visitor) { Field(visitor, "materials", _materials); }

} // namespace engine
