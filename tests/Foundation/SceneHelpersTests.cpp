/*
 * Checks helpers that work on scene objects, the ResetPosition component and the log. The scene
 * tests build small hierarchies in the runtime fixture, call a helper and inspect the objects.
 * Destruction takes effect in two stages, so some checks run right after the call and others only
 * after a Frame() has passed. The log test needs no scene and reads its entries back from a
 * LogCapture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Foundation/Log.h"
#include "Foundation/ResetPosition.h"
#include "Foundation/SceneObjectExtensions.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using namespace Vortane;

namespace {
class Marker : public Behaviour {
    ENGINE_COMPONENT(Marker)
};

using SceneHelpers = testing_support::RuntimeTest;
} // namespace

TEST_F(SceneHelpers, SetLayerRecursivelyReachesEveryDescendant) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", &root->transform());
    auto* grandchild = SceneObject::Create("grandchild", &child->transform());
    auto* lone = SceneObject::Create("lone");

    // Layer 9 has to arrive two levels down, while the object without children covers the smallest
    // hierarchy.
    SceneObjectExtensions::SetLayerRecursively(*root, 9);
    SceneObjectExtensions::SetLayerRecursively(*lone, 4);

    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);
    EXPECT_EQ(lone->layer(), 4);
    EXPECT_THROW(SceneObjectExtensions::SetLayerRecursively(*lone, 32), ArgumentOutOfRangeException);
}

TEST_F(SceneHelpers, GetOrAddAddsOnceAndTreatsDestroyedAsAbsent) {
    auto* object = SceneObject::Create("o");
    Marker& first = SceneObjectExtensions::GetOrAddComponent<Marker>(*object);
    // This call goes through the transform instead of the object, yet must find the Marker that
    // the first call added.
    Marker& second = ComponentExtensions::GetOrAddComponent<Marker>(object->transform());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);

    Marker* found = nullptr;
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponent(*object, found));
    EXPECT_EQ(found, &first);

    const int firstId = first.GetInstanceID();
    ComponentExtensions::Destroy(first);
    // Destroyed but not yet freed already counts as absent: a new one is added beside it.
    Marker& third = SceneObjectExtensions::GetOrAddComponent<Marker>(*object);
    EXPECT_NE(third.GetInstanceID(), firstId);
    EXPECT_EQ(object->GetComponents<Marker>(), (std::vector<Marker*>{&third}));
    EXPECT_EQ(&SceneObjectExtensions::GetOrAddComponent<Marker>(*object), &third) << "and only once";
    ComponentExtensions::Destroy(third);
    Frame();
    EXPECT_TRUE(object->transform().sceneObject().GetComponent<Transform>()) << "the object stays";
    // `found` still points at the first Marker here, so the null check below proves that a failed
    // lookup clears the output instead of leaving it stale.
    EXPECT_FALSE(ComponentExtensions::TryGetComponent(object->transform(), found));
    EXPECT_EQ(found, nullptr);
    Marker& fourth = SceneObjectExtensions::GetOrAddComponent<Marker>(*object);
    EXPECT_EQ(object->GetComponents<Marker>(), (std::vector<Marker*>{&fourth}));
}

TEST_F(SceneHelpers, DestroyRemovesObjectOrChildrenOnly) {
    auto* parent = SceneObject::Create("parent");
    // Handles turn false once their object is destroyed, so they can still be tested after the
    // frame, when a raw pointer could not.
    Handle<SceneObject> a = SceneObject::Create("a", &parent->transform());
    Handle<SceneObject> b = SceneObject::Create("b", &parent->transform());
    Handle<SceneObject> deep = SceneObject::Create("deep", &b->transform());
    Handle<SceneObject> keep = parent;

    TransformExtensions::DestroyAllChildren(parent->transform());
    Frame();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(deep);

    TransformExtensions::DestroyAllChildren(parent->transform()); // no children: nothing happens
    Handle<Marker> marker = parent->AddComponent<Marker>();
    // Destroying the object takes its components along, which the Marker handle shows.
    SceneObjectExtensions::Destroy(*parent);
    Frame();
    EXPECT_FALSE(keep);
    EXPECT_FALSE(marker);
}

TEST_F(SceneHelpers, ResetPositionPutsBackAtTheDistance) {
    struct Case {
        float moved;
        bool putBack;
    };
    // The limit is inclusive: moved by 5 the object goes back to x = 1, moved by 4.99 it stays at
    // x = 5.99.
    for (Case c : {Case{5.0f, true}, Case{4.99f, false}, Case{7.0f, true}}) {
        auto* object = SceneObject::Create("r");
        object->transform().SetPosition({1, 2, 3});
        object->transform().SetRotation(Quaternion::Euler(0, 30, 0));
        object->AddComponent<ResetPosition>();
        Frame(); // Start stores the start position
        object->transform().SetPosition(Vector3(1, 2, 3) + Vector3(c.moved, 0, 0));
        object->transform().SetRotation(Quaternion::Euler(0, 60, 0));
        Frame();
        Vector3 expected = c.putBack ? Vector3(1, 2, 3) : Vector3(1 + c.moved, 2, 3);
        EXPECT_TRUE(Vector3::Distance(object->transform().position(), expected) < 1e-4f) << c.moved;
        // Only the position is restored: in all three cases the rotation stays at the 60 degrees
        // set after Start, not the initial 30.
        EXPECT_LT(Quaternion::Angle(object->transform().rotation(), Quaternion::Euler(0, 60, 0)), 0.01f);
        Object::Destroy(object);
    }
}

TEST(FoundationLog, WritesAtItsLevelAndFillsPlaceholders) {
    // The capture is created before the first call, so that it holds the three entries indexed
    // below.
    LogCapture log;
    Log::Debug("brace {0} stays");
    Log::Warn("{0} hit {1} for {2}; {{literal}}", "blade", 3, true);
    Log::Error("missing {1}", "only one");
    auto lines = log.Entries();
    ASSERT_EQ(lines.size(), 3u);
    // Debug writes at Info level. Without arguments the text is not treated as a template, so {0}
    // survives.
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].message, "brace {0} stays");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    // With arguments, placeholders are filled by index, a bool prints as True and doubled braces
    // collapse to single ones.
    EXPECT_EQ(lines[1].message, "blade hit 3 for True; {literal}");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    // A placeholder without a matching argument does not throw; it stays in the text.
    EXPECT_EQ(lines[2].message, "missing {1}");
}
