/*
 * Checks which mesh renderers count as visible to the enabled cameras, without drawing anything.
 * Boxes and cameras are built as scene objects, and isVisible is asked directly after a pose or
 * flag changes, with a frame run only where an object is destroyed. The last test covers the
 * choice of main camera and the view and projection matrices behind such checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class CameraVisibility : public testing_support::RuntimeTest {
protected:
    // Builds an object with a filter and a renderer. The mesh has a single triangle, but its
    // vertices include two opposite corners of a unit cube, so its bounds reach 0.5 from the
    // position on each axis.
    MeshRenderer* Box(Vector3 position) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}});
        mesh->SetTriangles({0, 1, 2});
        auto* object = SceneObject::Create("Box");
        object->transform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        return object->AddComponent<MeshRenderer>();
    }
    /// A camera at the origin looking along world +z.
    Camera* MakeCamera(const char* tag = "Untagged") {
        auto* object = SceneObject::Create("Camera");
        object->SetTag(tag);
        return object->AddComponent<Camera>();
    }
};

TEST_F(CameraVisibility, NoCameraSeesNothing) {
    EXPECT_FALSE(Box({0, 0, 5})->isVisible());
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraVisibility, BoxesInAndOutOfTheFrustum) {
    auto* camera = MakeCamera();
    camera->SetAspect(1.0f); // 60 degrees both ways: half-width at distance d is d * tan(30)
    struct Case {
        Vector3 position;
        bool seen;
        const char* where;
    };
    // At distance 5 the half-width is about 2.89. The box at x = 3.2 has its centre outside, but
    // its bounds start at 2.7 and so still count. The box at z = 1001 starts at 1000.5, past the
    // far plane at 1000, while the one at 999 lies wholly before it.
    const Case cases[] = {
        {{0, 0, 5}, true, "straight ahead"},
        {{0, 0, -5}, false, "behind"},
        {{20, 0, 5}, false, "far to the right"},
        {{3.2f, 0, 5}, true, "edge of the box inside the right plane"},
        {{0, -4, 5}, false, "below"},
        {{0, 0, 0.1f}, true, "overlapping the near plane"},
        {{0, 0, 1001}, false, "beyond the far plane"},
        {{0, 0, 999}, true, "before the far plane"},
    };
    for (const auto& c : cases) {
        auto* box = Box(c.position);
        EXPECT_EQ(box->isVisible(), c.seen) << c.where;
        Object::Destroy(&box->sceneObject());
    }
}

TEST_F(CameraVisibility, FollowsTheCameraPoseAndEnabledFlags) {
    auto* box = Box({0, 0, 5});
    auto* camera = MakeCamera();
    EXPECT_TRUE(box->isVisible());
    // The camera now looks along -z, which puts the box behind it. Moving the camera to z = 10
    // below brings the box 5 units ahead again.
    camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_FALSE(box->isVisible());
    camera->transform().SetPosition({0, 0, 10});
    EXPECT_TRUE(box->isVisible());

    // Each flag is switched off alone and restored before the next, so each hidden result has one
    // cause.
    camera->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(Camera::allCameras().empty());
    camera->SetEnabled(true);
    box->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    box->SetEnabled(true);
    camera->sceneObject().SetActive(false);
    EXPECT_FALSE(box->isVisible());
    camera->sceneObject().SetActive(true);
    EXPECT_TRUE(box->isVisible());

    Object::Destroy(&camera->sceneObject());
    Frame();
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_FALSE(box->isVisible());
}

TEST_F(CameraVisibility, MainCameraAndMatrices) {
    auto* other = MakeCamera();
    auto* main = MakeCamera("MainCamera");
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, main}));
    // The tagged camera is chosen although the other one was created first.
    EXPECT_EQ(Camera::main(), main);

    Screen::SetSize(1000, 500);
    // With no aspect set on the camera it follows the screen: 1000 / 500 = 2. The rejected zero
    // below leaves that value in place, as the projection check at the end shows.
    EXPECT_FLOAT_EQ(main->aspect(), 2.0f);
    EXPECT_THROW(main->SetAspect(0.0f), ArgumentOutOfRangeException);

    main->transform().SetPosition({1, 2, 3});
    main->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // looks along world +x
    // A point ahead of the camera lies on camera-space -z.
    EXPECT_EQ(main->worldToCameraMatrix().MultiplyPoint3x4({5, 2, 3}), Vector3(0, 0, -4));
    // One unit along the camera's own up direction must land on camera-space +y, which also
    // catches a wrong roll.
    EXPECT_EQ(main->worldToCameraMatrix().MultiplyPoint3x4(main->transform().position() + main->transform().up()),
              Vector3(0, 1, 0));
    EXPECT_EQ(main->projectionMatrix(), Matrix4x4::Perspective(60.0f, 2.0f, 0.3f, 1000.0f));
}

} // namespace
