#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Reactive/Subject.h"
#include "Engine/Render/Material.h"
#include "MeshSlicing/CutterCallback.h"
#include "MeshSlicing/CutterInfo.h"
#include "MeshSlicing/CutterPlane.h"
#include "MeshSlicing/ICutterTarget.h"

namespace MeshCutter {

/// The component through which everything is cut. A cut takes the plane into the target mesh's frame
/// and snapshots the mesh on the game thread, slices it on a worker thread, and builds the two pieces
/// back on the game thread. Every call of Cut is answered exactly once, on the game thread, in an update
/// phase after Cut has returned, through the caller's callback, whatever happens meanwhile to the
/// caller, the target or this component. Any number of cuts, also of one target, may be in flight.
class Cutter : public engine::Behaviour {
    ENGINE_COMPONENT(Cutter)
public:
    using Pieces = std::vector<engine::Handle<engine::SceneObject>>;

    /// One successful cut as OnCutted delivers it.
    struct CuttedEvent {
        /// The two piece objects, the piece on the normal's side first.
        Pieces pieces;
        /// The cut plane in the target mesh's local frame.
        CutterPlane plane;
    };

    /// Delivers each successful cut to its subscribers in subscription order, after the target's Cutted
    /// and the auto-destroy and before the callback (while this cutter lives). A subscriber that throws
    /// is logged and ends that delivery; the callback is answered all the same.
    engine::Subject<CuttedEvent> OnCutted;
    /// Delivers the owner object (null once gone) of each failed cut of a target, after the callback
    /// (while this cutter lives). Nothing is delivered for a cut without a target.
    engine::Subject<engine::Handle<engine::SceneObject>> OnFailed;

    /// Whether a successful cut shrinks the target to zero scale and destroys its owner object 1 s later
    /// ("Auto destroy after cutting target."; default true).
    bool AutoDestroyTarget() const noexcept { return _autoDestroyTarget; }
    void SetAutoDestroyTarget(bool value) noexcept { _autoDestroyTarget = value; }
    /// Whether skinned targets give animated skinned pieces instead of static ones ("Needs continus
    /// animation."; default false).
    bool NeedAnimation() const noexcept { return _needAnimation; }
    void SetNeedAnimation(bool value) noexcept { _needAnimation = value; }
    /// The cut-face material for targets without one of their own ("Default material for cutting plane.").
    const std::shared_ptr<engine::Material>& CutDefaultMaterial() const noexcept { return _cutDefaultMaterial; }
    void SetCutDefaultMaterial(std::shared_ptr<engine::Material> value) { _cutDefaultMaterial = std::move(value); }

    /// Starts cutting `target` by the plane through the world point `position` with the world normal
    /// `normal`, and returns at once; `callback` (may be empty) gets the answer, with `userdata`. A cut
    /// reads this cutter's settings as it starts. Game thread.
    void Cut(engine::Handle<ICutterTarget> target, engine::Vector3 position, engine::Vector3 normal,
             CutterCallback callback, std::any userdata = {});
    /// The cut itself: completes once the answer has been given. Cut starts it without waiting.
    engine::Task<> CutAsyncTask(engine::Handle<ICutterTarget> target, engine::Vector3 position,
                                engine::Vector3 normal, CutterCallback callback, std::any userdata);

    /// Builds the pieces of a successful geometry step and hands them out: the target's Cutted,
    /// auto-destroy, OnCutted, then the callback with success. Consumes the halves in `info` (their
    /// arrays move into the pieces' meshes), so the cost stays linear in the pieces' size. False, with the error logged and the
    /// objects made so far destroyed, when the pieces cannot be built; nothing is handed out then.
    /// Game thread; `info` has a live target and its halves.
    static bool CreateCuttedObjects(CutterInfo& info);
    /// The shared materials of `target`'s live mesh renderer, else the own material copies of its live
    /// skinned mesh renderer, else none.
    static std::optional<std::vector<std::shared_ptr<engine::Material>>> GetMaterials(engine::SceneObject* target);
    /// `rootBone` or the first transform below it, depth first and parents before children, named
    /// exactly `targetName`; null when there is none.
    static engine::Transform* SearchBone(const std::string& targetName, engine::Transform& rootBone);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static void AnswerFailure(CutterInfo& info);

    bool _autoDestroyTarget = true;
    bool _needAnimation = false;
    std::shared_ptr<engine::Material> _cutDefaultMaterial;
};

} // namespace MeshCutter
