#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Mesh.h"
#include "Support/RuntimeFixture.h"

namespace physics_test {

using namespace engine;

/// A runtime whose frames are exactly one fixed step (0.02 s) long, with helpers for small scenes.
class PhysicsTest : public testing_support::RuntimeTest {
protected:
    static constexpr float kStep = 0.02f;

    /// Runs `count` frames of one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Frame(kStep);
    }
    /// A static box of full `size` centred at `position`, on `layer`.
    SceneObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    /// The 20 x 1 x 20 floor whose top lies at y = 0.
    SceneObject* Floor(int layer = 0) { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, layer); }
    /// A dynamic unit cube at `position`.
    Rigidbody* Cube(const std::string& name, Vector3 position, int layer = 0) {
        SceneObject* o = Box(name, position, {1, 1, 1}, layer);
        return o->AddComponent<Rigidbody>();
    }
};

/// Every vertex and index of a closed axis-aligned box from `min` to `max` (outward winding).
inline std::shared_ptr<Mesh> BoxMesh(Vector3 min, Vector3 max) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.emplace_back(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
    mesh->SetVertices(v);
    mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

/// A flat 1 x 1 square in the y = 0 plane, centred at the origin.
inline std::shared_ptr<Mesh> FlatSquare() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

/// Whether every component is finite.
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace physics_test
