/*
 * Drives a virtual camera by hand and reads the resulting pose from the main camera, first without
 * and then with a look-at offset.
 */
#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/VirtualCamera.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class VirtualCameraAim : public testing_support::RuntimeTest {};

TEST_F(VirtualCameraAim, TheRigLooksAtTheTargetPlusItsLookAtOffsetAndTheMainCameraTakesThatPose) {
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    auto* target = SceneObject::Create("Runner");
    target->transform().SetPosition({2, 0, 10});
    auto* rig = SceneObject::Create("Rig")->AddComponent<VirtualCamera>();
    rig->SetFollow(&target->transform());
    rig->SetLookAt(&target->transform());
    // The rig stands at (2, 0, 10) + (0, 4, -6) = (2, 4, 4), which leaves (0, -4, 6) towards the
    // target.
    rig->followOffset = {0, 4, -6};

    rig->Drive(1.0f / 60.0f);
    EXPECT_LT(Vector3::Distance(camera->transform().forward(), Vector3(0, -4, 6).normalized()), 1e-4f)
        << "no offset: straight at the target";

    rig->lookAtOffset = {0, 1, 6};
    // Without damping the new aim is reached in a single Drive: (2, 1, 16) - (2, 4, 4) = (0, -3,
    // 12).
    rig->lookAtDamping = 0.0f;
    rig->Drive(1.0f / 60.0f);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), Vector3(2, 4, 4)), 1e-4f);
    EXPECT_LT(Vector3::Distance(camera->transform().forward(), Vector3(0, -3, 12).normalized()), 1e-4f)
        << "ahead of the target and above it";
}

} // namespace
