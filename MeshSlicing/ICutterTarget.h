#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Material.h"

namespace MeshCutter {

/// What a sliceable object offers the Cutter. Implemented by scene components, which hand themselves
/// to the cutter as `engine::Handle<ICutterTarget>(this, this)`. Every member is called on the game
/// thread only.
class ICutterTarget {
public:
    virtual ~ICutterTarget() = default;

    /// The target component's own transform: the piece roots take its world position, world rotation
    /// and local scale; auto-destroy sets its local scale to zero.
    virtual engine::Transform& transform() const = 0;
    /// The object the target component belongs to: destroyed 1 s after a successful cut with
    /// auto-destroy on, handed to Cutter::OnFailed, and the source of the animator of animated pieces.
    virtual engine::SceneObject& ownerObject() const = 0;
    /// The material of the cut faces; null to use the cutter's default material.
    virtual std::shared_ptr<engine::Material> CutMaterial() const = 0;
    /// True when the mesh is skinned: the plane then takes the mesh transform's lossy scale into account.
    virtual bool NeedsConvertLocal() const = 0;
    /// The object that carries a mesh filter with a mesh renderer, or a skinned mesh renderer; null
    /// when there is none (the cut then fails).
    virtual engine::SceneObject* MeshObject() const = 0;
    /// The transform of the mesh object: the frame of the cut and the pose of the pieces; null with
    /// no mesh object.
    virtual engine::Transform* MeshTransform() const = 0;
    /// Goes into the names of the piece roots.
    virtual std::string Name() const = 0;
    /// Told the two new piece objects after a successful cut, before auto-destroy and the callback.
    virtual void Cutted(const std::vector<engine::Handle<engine::SceneObject>>& cuttedObjects) = 0;
};

} // namespace MeshCutter
