/*
 * Checks how render components separate shared assets from an object's own copies, and how a
 * renderer reports its bounds. Reading mesh() or materials() replaces the shared asset with a
 * private copy once, and later reads return that same copy. The shared getters then return the
 * copy too, while the asset and other users of it stay unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

class RenderComponents : public testing_support::RuntimeTest {};

// Builds a new mesh on each call, so pointer comparisons can tell an asset from its copy.
std::shared_ptr<Mesh> Triangle(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST_F(RenderComponents, MeshFilterMakesOnePrivateCopy) {
    auto asset = Triangle("Crate");
    auto* a = SceneObject::Create("A")->AddComponent<MeshFilter>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshFilter>();
    a->SetSharedMesh(asset);
    b->SetSharedMesh(asset);

    auto own = a->mesh();
    ASSERT_NE(own, asset);
    EXPECT_EQ(own->name, "Crate Instance");
    EXPECT_EQ(a->sharedMesh(), own);
    EXPECT_EQ(a->mesh(), own); // copied once only
    // Editing the copy must leave the asset, and the other filter that still shares it, as they
    // were.
    own->SetVertices({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});

    EXPECT_EQ(asset->name, "Crate");
    EXPECT_EQ(asset->vertices()[0], Vector3::zero());
    EXPECT_EQ(b->sharedMesh(), asset);

    // A new shared mesh means a new copy on the next call.
    a->SetSharedMesh(asset);
    auto second = a->mesh();
    EXPECT_NE(second, own);
    EXPECT_NE(second, asset);

    // A mesh given with SetMesh is the object's own already.
    auto given = Triangle("Given");
    a->SetMesh(given);
    EXPECT_EQ(a->mesh(), given);
}

// The empty mesh is stored in the filter as well as returned, so vertices a caller adds to it
// later belong to the object.
TEST_F(RenderComponents, MeshFilterWithoutMeshGivesAnEmptyOwnMesh) {
    auto* filter = SceneObject::Create("Empty")->AddComponent<MeshFilter>();
    auto own = filter->mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->vertices().empty());
    EXPECT_EQ(filter->sharedMesh(), own);
}

TEST_F(RenderComponents, RendererCopiesItsMaterialsOnce) {
    auto red = std::make_shared<Material>();
    red->name = "Red";
    red->color = Color::red();
    auto plain = std::make_shared<Material>();
    plain->name = "Plain";
    auto* renderer = SceneObject::Create("R")->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
    // The null entry checks that copying keeps empty slots in place, so the later material keeps
    // its index.
    renderer->SetSharedMaterials({red, nullptr, plain});
    EXPECT_EQ(renderer->sharedMaterial(), red);

    const auto own = renderer->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], red);
    EXPECT_EQ(own[0]->name, "Red (Instance)");
    EXPECT_EQ(own[0]->color.r, 1.0f);
    EXPECT_EQ(own[0]->color.g, 0.0f);
    EXPECT_EQ(own[0]->shader, "Standard");
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(own[2]->name, "Plain (Instance)");
    // These vectors compare shared pointers, so equality means the very same materials, not
    // equal-looking ones.
    EXPECT_EQ(renderer->sharedMaterials(), own);
    EXPECT_EQ(renderer->materials(), own); // no second copy, no "(Instance) (Instance)"
    own[0]->color = Color::black();
    EXPECT_EQ(red->color.r, 1.0f);
    EXPECT_EQ(red->name, "Red");

    // The same material goes in by both setters: SetMaterials treats it as the object's own and
    // returns it as is, while SetSharedMaterials makes the next read copy it.
    renderer->SetMaterials({plain});
    EXPECT_EQ(renderer->materials()[0], plain);
    renderer->SetSharedMaterials({plain});
    EXPECT_NE(renderer->materials()[0], plain);
}

TEST_F(RenderComponents, MeshRendererBoundsAreInWorldSpace) {
    auto* object = SceneObject::Create("Box");
    auto* renderer = object->AddComponent<MeshRenderer>();
    object->transform().SetPosition({10, 0, 0});
    // Without a mesh the bounds shrink to a point at the object's position.
    EXPECT_EQ(renderer->bounds().center, Vector3(10, 0, 0));
    EXPECT_EQ(renderer->bounds().size(), Vector3::zero());

    object->AddComponent<MeshFilter>()->SetSharedMesh(Triangle("T")); // box (0,0,0)..(1,1,0)
    object->transform().SetLocalScale({2, 2, 2});
    object->transform().SetRotation(Quaternion::Euler(0, 0, 90)); // +x turns to +y
    // Scaling gives (0,0,0)..(2,2,0). The turn maps (x, y) to (-y, x), giving x -2..0 and y 0..2,
    // and the move by 10 puts x at 8..10.
    const Bounds box = renderer->bounds();
    EXPECT_EQ(box.min(), Vector3(8, 0, 0));
    EXPECT_EQ(box.max(), Vector3(10, 2, 0));
}

} // namespace
