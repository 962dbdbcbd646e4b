#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/Render/Material.h"
#include "MeshSlicing/ICutterTarget.h"

namespace MeshCutter {

/// Makes any mesh object a cut target and reports its cuts through OnCutted. Game thread.
class CutterTarget : public engine::Behaviour, public ICutterTarget {
    ENGINE_COMPONENT(CutterTarget)
public:
    /// One successful cut of this target as OnCutted delivers it.
    struct CuttedEvent {
        /// This target.
        CutterTarget* target;
        /// The two piece objects, the piece on the normal's side first.
        std::vector<engine::Handle<engine::SceneObject>> pieces;
    };

    /// Delivers each successful cut of this target to its subscribers, in subscription order.
    engine::Subject<CuttedEvent> OnCutted;

    /// The transform of the mesh object; null when not set or gone.
    engine::Transform* Mesh() const noexcept { return _mesh.get(); }
    /// Sets the mesh transform; null keeps the previous value.
    void SetMesh(engine::Transform* value);
    /// Sets the authored material of the cut faces ("Material for cutted surface."); null for the
    /// cutter's default.
    void SetCutMaterial(std::shared_ptr<engine::Material> material) { _cutMaterial = std::move(material); }

    engine::Transform& transform() const override { return Component::transform(); }
    engine::SceneObject& ownerObject() const override { return sceneObject(); }
    std::shared_ptr<engine::Material> CutMaterial() const override { return _cutMaterial; }
    /// Whether the mesh object has a live skinned mesh renderer.
    bool NeedsConvertLocal() const override;
    engine::SceneObject* MeshObject() const override;
    engine::Transform* MeshTransform() const override { return _mesh.get(); }
    /// The name of the mesh object ("" without one).
    std::string Name() const override;
    /// Delivers this target and `cuttedObjects` to the OnCutted subscribers.
    void Cutted(const std::vector<engine::Handle<engine::SceneObject>>& cuttedObjects) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::shared_ptr<engine::Material> _cutMaterial;
    engine::Handle<engine::Transform> _mesh;
};

} // namespace MeshCutter
