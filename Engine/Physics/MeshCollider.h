#pragma once
#include <memory>

#include "Engine/Physics/Collider.h"

namespace engine {

class Mesh;

/// A collider from a triangle mesh. Convex: the convex hull of the vertices, usable on moving
/// bodies and as a trigger. Not convex: the triangles themselves, one-sided (rays and sweeps meet
/// front faces only), for static geometry; on a body or as a trigger the hull serves instead.
/// Without a mesh of its own it takes the MeshFilter's shared mesh of its object when it awakes.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    /// The mesh given last (null when none).
    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return _mesh; }
    /// Takes a snapshot of `mesh` (later edits of the mesh are not seen; give it again). Throws
    /// ArgumentException("mesh") for a mesh without vertices or triangles or with a non-finite
    /// vertex; the collider keeps its previous shape then. Null clears the shape.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// Whether the hull is used (default false).
    bool convex() const noexcept { return _convex; }
    void SetConvex(bool convex);

    void VisitFields(FieldVisitor& visitor) override;
    detail::ShapeDescription DescribeShape() const override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<const detail::MeshShapeData> _data;
    bool _convex = false;
};

} // namespace engine
