#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Render/Mesh.h"

namespace engine {

/// Holds the mesh of a scene object for its MeshRenderer. Game thread.
class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    /// The mesh this object shows, possibly shared with other objects; may be null.
    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return _sharedMesh; }
    /// Shows `mesh` (null: nothing); the object's own copy, if any, is let go.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// The object's own copy of its mesh, never null: the first call (and the first after
    /// SetSharedMesh) clones the shared mesh as original name + " Instance", makes the copy the
    /// shared mesh of this filter and returns it; later calls return that copy. Without a shared
    /// mesh the copy is a new empty mesh.
    std::shared_ptr<Mesh> mesh();
    /// Makes `mesh` this object's own mesh: it becomes the shared mesh and mesh() returns it
    /// without copying.
    void SetMesh(std::shared_ptr<Mesh> mesh);

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Mesh> _sharedMesh;
    std::weak_ptr<Mesh> _ownMesh;
};

} // namespace engine
