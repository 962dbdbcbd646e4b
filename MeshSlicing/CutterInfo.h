#pragma once
#include <any>
#include <array>
#include <memory>
#include <optional>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Material.h"
#include "MeshSlicing/CutterCallback.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/CutterObject.h"
#include "MeshSlicing/CutterPlane.h"
#include "MeshSlicing/ICutterTarget.h"

namespace MeshCutter {

class Cutter;

/// Everything one cut needs, from the call of Cutter::Cut to its answer. Owned by the cut itself, never
/// by the cutter, so a cut runs to its answer whatever goes away meanwhile. Made on the game thread;
/// while the worker runs the game thread does not touch it.
struct CutterInfo {
    /// The target; read null once it is destroyed.
    engine::Handle<ICutterTarget> CutterTarget;
    /// The plane in the target mesh's local frame; none when it could not be made.
    std::optional<MeshCutter::CutterPlane> CutterPlane;
    /// The snapshot; null when the target cannot be cut.
    std::unique_ptr<MeshCutter::CutterObject> CutterObject;
    /// The caller's answer; may be empty.
    MeshCutter::CutterCallback CutterCallback;
    /// The two halves from the worker, left (normal's side) first; none when it gave none.
    std::optional<std::array<CutterMesh, 2>> CutterMeshes;
    /// The caller's value, handed back untouched.
    std::any UserData;

    /// The target's owner object, for OnFailed.
    engine::Handle<engine::SceneObject> OwnerObject;
    /// The cutter that started the cut; its OnCutted and OnFailed are called only while it lives.
    engine::Handle<MeshCutter::Cutter> Cutter;
    /// The cutter's settings when the cut started.
    bool AutoDestroyTarget = true;
    bool NeedAnimation = false;
    std::shared_ptr<engine::Material> CutDefaultMaterial;
};

} // namespace MeshCutter
