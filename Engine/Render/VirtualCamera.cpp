/*
 * Eases each rig toward its targets and copies the winning rig's pose to the camera. Enabled rigs
 * share one list across runtimes, and each adds a late-update handler to its own runtime; every
 * handler asks live() who wins, so at most one rig drives per pass. The list entry, the handler
 * and _runtime are set together in OnEnable and cleared together in Unlist.
 */
#include "Engine/Render/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Camera.h"

namespace engine {
namespace {
// Enabled rigs in the order they were enabled; game thread only.
std::vector<VirtualCamera*>& Listed() {
    static std::vector<VirtualCamera*> rigs;
    return rigs;
}

// Share of the remaining way to cover in this step, by exponential decay, so the result does not
// depend on the frame rate. Damping 0.15 with a 0.15 s step gives 1 - 1/e, about 0.63; two half
// steps leave the same remainder. Damping is tested first, so an undamped rig reaches its goal
// even when no time passes.
float Blend(float deltaSeconds, float damping) {
    if (damping <= 0.0f) return 1.0f;
    if (deltaSeconds <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-deltaSeconds / damping);
}

Camera* DrivenCamera() {
    if (Camera* main = Camera::main()) return main;
    auto cameras = Camera::allCameras();
    return cameras.empty() ? nullptr : cameras.front();
}
} // namespace

VirtualCamera::~VirtualCamera() { Unlist(); }

VirtualCamera* VirtualCamera::live() {
    Runtime* current = Runtime::TryCurrent();
    VirtualCamera* best = nullptr;
    // The list is in enabling order, so >= hands a tie to the later rig.
    for (VirtualCamera* rig : Listed())
        if (rig->_runtime == current && (!best || rig->priority >= best->priority)) best = rig;
    return best;
}

void VirtualCamera::Drive(float deltaSeconds) {
    Transform& self = transform();
    const float move = _snapped ? Blend(deltaSeconds, positionDamping) : 1.0f;
    const float turn = _snapped ? Blend(deltaSeconds, lookAtDamping) : 1.0f;
    if (Transform* target = _follow.get()) {
        const Vector3 goal = target->position() + followOffset;
        self.SetPosition(Vector3::LerpUnclamped(self.position(), goal, move));
    }
    if (Transform* target = _lookAt.get()) {
        // Measured after the move above, so the turn aims from this frame's position.
        const Vector3 toTarget = target->position() + lookAtOffset - self.position();
        // Closer than 0.0001 units there is no usable direction, so the rotation stays.
        if (toTarget.sqrMagnitude() > 1e-8f) {
            const Quaternion goal = Quaternion::LookRotation(toTarget);
            self.SetRotation(Quaternion::Slerp(self.rotation(), goal, turn));
        }
    }
    _snapped = true;
    if (Camera* camera = DrivenCamera()) camera->transform().SetPositionAndRotation(self.position(), self.rotation());
}

void VirtualCamera::OnEnable() {
    Unlist();
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    _runtime = runtime;
    Listed().push_back(this);
    _snapped = false;
    _handler = runtime->AddPhaseHandler(FramePhase::LateUpdate, [this] {
        if (live() == this) Drive(Time::deltaTime());
    });
}

void VirtualCamera::OnDisable() { Unlist(); }

// Null _runtime makes repeated calls harmless, as when the destructor follows OnDisable. The
// stored pointer is used only while it equals the current runtime.
void VirtualCamera::Unlist() {
    if (!_runtime) return;
    auto& rigs = Listed();
    rigs.erase(std::remove(rigs.begin(), rigs.end(), this), rigs.end());
    if (Runtime::TryCurrent() == _runtime) _runtime->RemovePhaseHandler(_handler);
    _runtime = nullptr;
    _handler = 0;
}

void VirtualCamera::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "follow", _follow);
    Field(visitor, "lookAt", _lookAt);
    Field(visitor, "followOffset", followOffset);
    Field(visitor, "lookAtOffset", lookAtOffset);
    Field(visitor, "positionDamping", positionDamping);
    Field(visitor, "lookAtDamping", lookAtDamping);
    Field(visitor, "priority", priority);
}

} // namespace engine
