/*
 * Tracks which mesh a filter shows and whether that mesh is its own, cloning a shared one when
 * mesh() first asks.
 */
#include "Engine/Render/MeshFilter.h"

#include "Engine/Core/FieldVisitor.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _sharedMesh = std::move(mesh);
    _ownMesh.reset();
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // The null test matters: with no mesh, an empty _ownMesh would also compare equal and null
    // would be returned.
    if (_sharedMesh && _ownMesh.lock() == _sharedMesh) return _sharedMesh;
    std::shared_ptr<Mesh> copy;
    if (_sharedMesh) {
        copy = _sharedMesh->Clone();
        copy->name = _sharedMesh->name + " Instance";
    } else {
        copy = std::make_shared<Mesh>();
        copy->name = " Instance";
    }
    SetMesh(copy);
    return copy;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _sharedMesh = std::move(mesh);
    _ownMesh = _sharedMesh;
}

void MeshFilter::VisitFields(FieldVisitor& visitor) { Field(visitor, "mesh", _sharedMesh); }

} // namespace engine
