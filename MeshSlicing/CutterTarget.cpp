/*
 * Answers questions about a target from one stored transform handle. MeshObject resolves it on
 * each call, and NeedsConvertLocal and Name build on that, returning false and an empty string
 * when no object is found.
 */
#include "MeshSlicing/CutterTarget.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Render/SkinnedMeshRenderer.h"

namespace MeshCutter {

void CutterTarget::SetMesh(engine::Transform* value) {
    if (value) _mesh = engine::Handle<engine::Transform>(value);
}

bool CutterTarget::NeedsConvertLocal() const {
    engine::SceneObject* meshObject = MeshObject();
    return meshObject && meshObject->GetComponent<engine::SkinnedMeshRenderer>() != nullptr;
}

engine::SceneObject* CutterTarget::MeshObject() const {
    engine::Transform* mesh = _mesh.get();
    return mesh ? &mesh->sceneObject() : nullptr;
}

std::string CutterTarget::Name() const {
    engine::SceneObject* meshObject = MeshObject();
    return meshObject ? meshObject->name() : std::string();
}

void CutterTarget::Cutted(const std::vector<engine::Handle<engine::SceneObject>>& cuttedObjects) {
    // The event gets its own copy of the handle list, independent of the caller's vector.
    OnCutted.OnNext(CuttedEvent{this, cuttedObjects});
}

void CutterTarget::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_cutMaterial", _cutMaterial);
    engine::Field(visitor, "_mesh", _mesh);
}

} // namespace MeshCutter
