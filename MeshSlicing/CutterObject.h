#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Matrix4x4.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/ICutterTarget.h"

namespace engine {
class Mesh;
}

namespace MeshCutter {

/// The snapshot of one target's mesh, taken on the game thread when a cut starts: plain arrays for the
/// worker, the bind poses of a skinned mesh, the target's name and whether the pieces need their scale
/// adjusted. The worker reads only `CutterMesh`.
class CutterObject {
public:
    /// Takes the snapshot of `target`'s mesh object (game thread). `needAnimation` has no effect.
    /// Without a supported renderer the snapshot has no mesh. Throws what the engine throws while
    /// baking a skinned pose (a weighted bone that is missing), or InvalidOperationException for a
    /// missing bone of the skinned renderer.
    CutterObject(ICutterTarget& target, bool needAnimation);

    /// Reads the mesh of the mesh object `target`: a mesh filter's own mesh instance (scale adjust on),
    /// else a new mesh baked from a skinned mesh renderer's current pose with the skin's bone weights
    /// and one bind pose per bone (scale adjust off), else null and no bind poses. Game thread.
    void GetMeshInfo(engine::SceneObject* target, std::shared_ptr<engine::Mesh>& mesh,
                     std::vector<engine::Matrix4x4>& bindposes);

    /// The snapshot arrays (empty without a mesh).
    MeshCutter::CutterMesh CutterMesh;

    /// The mesh the snapshot was read from; null when the target has no supported renderer.
    const std::shared_ptr<engine::Mesh>& Mesh() const noexcept { return _mesh; }
    /// One bind pose per bone of a skinned mesh; empty for a static one.
    const std::vector<engine::Matrix4x4>& Bindposes() const noexcept { return _bindposes; }
    /// The snapshot's sub-mesh count.
    int SubMeshCount() const noexcept { return CutterMesh.SubMeshCount(); }
    /// The target's Name at the time of the snapshot.
    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// True for a static mesh: its pieces take the mesh transform's local scale.
    bool NeedsScaleAdjust() const noexcept { return _needsScaleAdjust; }
    void SetNeedsScaleAdjust(bool value) noexcept { _needsScaleAdjust = value; }

private:
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Matrix4x4> _bindposes;
    std::string _name;
    bool _needsScaleAdjust = false;
    engine::Handle<ICutterTarget> _target;
};

} // namespace MeshCutter
