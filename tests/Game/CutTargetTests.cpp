/*
 * Exercises props that a blade cuts into pieces, where the pieces may be cut again until their
 * count of generations runs out. The fixture instantiates a prop, collects the targets and meshes
 * below it, and makes one cut by moving a blade into a mesh and stepping frames until the cutter
 * has answered. A successful cut removes the mesh object first; the old target lives on for a
 * while and disappears once its pieces' targets have taken over. Tests therefore choose which of
 * the two moments to wait for, and look the targets up again after a cut.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/MeshCollider.h"
#include "EnemyFixture.h"
#include "Game/Scenes/Game/CutTarget/RecursiveCutterTarget.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"

namespace enemy_tests {
namespace {

using engine::Vector3;

class CutTargets : public EnemyStage {
protected:
    engine::SceneObject* Place(const std::string& name, Vector3 position) {
        auto* prop = engine::SceneTemplate::Load("Templates/Props/" + name)->Instantiate();
        prop->transform().SetPosition(position);
        // Injection comes before the first frame, so the prop's components have their dependencies
        // when that frame runs.
        scene->InjectHierarchy(*prop);
        Frame();
        return prop;
    }
    /// The live targets under `root`, itself included.
    static std::vector<RecursiveCutterTarget*> Targets(engine::SceneObject& root) {
        std::vector<RecursiveCutterTarget*> found;
        // A `std::function` lets the lambda call itself by name. An object is visited before its
        // children, so a target on the root comes first in the result, ahead of the targets of its
        // pieces.
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            if (auto* t = o.GetComponent<RecursiveCutterTarget>()) found.push_back(t);
            for (std::size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().GetChild(i).sceneObject());
        };
        walk(root);
        return found;
    }
    /// Every object under `root` with its own mesh renderer (the pieces of the last cut and the mesh).
    static std::vector<engine::SceneObject*> Meshes(engine::SceneObject& root) {
        std::vector<engine::SceneObject*> found;
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            if (o.GetComponent<engine::MeshRenderer>()) found.push_back(&o);
            for (std::size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().GetChild(i).sceneObject());
        };
        walk(root);
        return found;
    }
    /// Cuts `target` once with a fresh blade at its mesh's world centre: steps until its mesh object
    /// is gone (the cut succeeded), then, with `untilHandedOn`, until the target itself is gone (its
    /// pieces' targets have started).
    bool CutOnce(RecursiveCutterTarget* target, bool untilHandedOn = true) {
        // The cut destroys both objects while frames are stepped, so handles are polled in place
        // of raw pointers, which would dangle.
        engine::Handle<RecursiveCutterTarget> handle(target);
        engine::Handle<engine::SceneObject> mesh(target->MeshObject());
        auto* blade = Blade();
        Touch(blade, mesh->GetComponent<engine::MeshRenderer>()->bounds().center);
        // A mesh object already marked for destruction counts as gone, so the wait can end in the
        // frame of the cut.
        bool ok = FramesUntilAnswered([&] { return !mesh || mesh->IsDestroyRequested(); });
        if (ok && untilHandedOn) ok = FramesUntilAnswered([&] { return !handle; });
        // The blade is taken away so that it does not stay among the new pieces and cut them once
        // they listen.
        Withdraw(blade);
        return ok;
    }
};

TEST_F(CutTargets, ATwoGenerationPropIsCutIntoTwoThenFourPieces) {
    auto* prop = Place("SliceCrate2", {0.0f, 1.0f, 0.0f});
    const int layer = prop->layer();
    auto targets = Targets(*prop);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_FLOAT_EQ(targets[0]->density(), 3.0f);

    // Waiting for the hand-over matters here: until then the parent would be counted along with
    // its two pieces.
    ASSERT_TRUE(CutOnce(targets[0]));
    EXPECT_EQ(prop->transform().Find("Mesh"), nullptr) << "the mesh object goes with the cut";
    targets = Targets(*prop);
    ASSERT_EQ(targets.size(), 2u);
    for (auto* t : targets) {
        EXPECT_EQ(t->count(), 1);
        EXPECT_FLOAT_EQ(t->density(), 1.0f) << "the density is not handed on";
        EXPECT_EQ(t->sceneObject().layer(), layer) << "the first generation keeps the prop's layer";
        EXPECT_EQ(t->MeshObject()->layer(), layer);
        ASSERT_NE(t->collider(), nullptr);
        EXPECT_TRUE(static_cast<engine::MeshCollider*>(t->collider())->convex());
        EXPECT_NE(t->collider()->sceneObject().GetComponent<PlayerAutoAttackTarget>(), nullptr);
        ASSERT_NE(t->rigidbody(), nullptr);
    }

    // The pointers collected before this loop stay usable, since a cut removes the target it was
    // made on and adds two new ones: two targets become four.
    for (auto* t : targets) ASSERT_TRUE(CutOnce(t));
    targets = Targets(*prop);
    ASSERT_EQ(targets.size(), 4u);
    for (auto* t : targets) EXPECT_EQ(t->count(), 0) << "the last generation never cuts again";
    for (auto* mesh : Meshes(*prop)) EXPECT_EQ(mesh->layer(), Vortane::Layer::Victim) << mesh->name();

    // Counting meshes shows a cut whether or not it leaves new targets behind, so an unchanged
    // number means that no piece was split.
    const auto before = Meshes(*prop).size();
    auto* blade = Blade();
    Touch(blade, targets[0]->MeshObject()->GetComponent<engine::MeshRenderer>()->bounds().center);
    Frames(40);
    EXPECT_EQ(Meshes(*prop).size(), before) << "count 0 pieces stay whole";
}

TEST_F(CutTargets, PieceZeroIsPushedAlongTheNormalAndSpunAboutXAndPieceOneTheOtherWay) {
    auto* prop = Place("SliceCrate2", {0.0f, 1.0f, 0.0f});
    auto* target = Targets(*prop)[0];
    engine::Handle<engine::SceneObject> mesh(target->MeshObject());
    // The blade's up axis, world up, is the plane's normal: piece 0 is the upper half.
    Blade()->transform().SetPosition(mesh->GetComponent<engine::MeshRenderer>()->bounds().center);
    // The wait ends in the frame of the cut, without the extra frames Touch would step, so the
    // pieces are found before they have been pushed.
    ASSERT_TRUE(FramesUntilAnswered([&] { return !mesh || mesh->IsDestroyRequested(); }));
    const auto targets = Targets(*prop);
    // The parent is still waiting to hand over, so it takes entry 0 and the two pieces follow as
    // entries 1 and 2.
    ASSERT_EQ(targets.size(), 3u);
    auto* upper = targets[1]->rigidbody();
    auto* lower = targets[2]->rigidbody();
    ASSERT_TRUE(upper && lower);
    EXPECT_GT(targets[1]->MeshObject()->GetComponent<engine::MeshRenderer>()->bounds().center.y,
              targets[2]->MeshObject()->GetComponent<engine::MeshRenderer>()->bounds().center.y);
    Frame(); // the pushes act in the next physics step
    EXPECT_GT(upper->angularVelocity().x, 0.0f);
    EXPECT_LT(lower->angularVelocity().x, 0.0f);
    // The two speeds are compared with each other, so the test does not depend on the strength of
    // the push.
    EXPECT_GT(upper->velocity().y, lower->velocity().y);
}

TEST_F(CutTargets, NewTargetsListenOnlyHalfASecondOfGameTimeAfterTheCut) {
    auto* prop = Place("SliceCrate2", {0.0f, 1.0f, 0.0f});
    auto* first = Targets(*prop)[0];
    engine::Handle<RecursiveCutterTarget> parent(first);
    // Passing false stops at the cut itself and keeps the parent alive, which is the state under
    // test.
    ASSERT_TRUE(CutOnce(first, false));
    engine::Time::SetTimeScale(0.0f); // game time stops: the half second never passes
    Frames(60);
    EXPECT_TRUE(parent) << "still waiting to hand its pieces on";
    auto pieces = Targets(*prop);
    ASSERT_EQ(pieces.size(), 3u); // the parent and its two pieces
    engine::Handle<engine::SceneObject> pieceMesh(pieces[1]->MeshObject());
    auto* blade = Blade();
    Touch(blade, pieceMesh->GetComponent<engine::MeshRenderer>()->bounds().center);
    Frames(30);
    EXPECT_TRUE(pieceMesh && !pieceMesh->IsDestroyRequested()) << "a piece does not listen before the half second";

    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(FramesUntilAnswered([&] { return !parent; }));
    // Taking the blade out and putting it back makes a new contact, so the result does not rest on
    // an overlap that began before the piece listened.
    Withdraw(blade);
    Touch(blade, pieceMesh->GetComponent<engine::MeshRenderer>()->bounds().center);
    EXPECT_TRUE(FramesUntilAnswered([&] { return !pieceMesh || pieceMesh->IsDestroyRequested(); }))
        << "listening after it";
}

TEST_F(CutTargets, AContactOffTheBladeLayerIsIgnoredAndCountZeroNeverCuts) {
    auto* prop = Place("SliceCrate", {0.0f, 1.0f, 0.0f});
    auto* target = Targets(*prop)[0];
    engine::Handle<RecursiveCutterTarget> handle(target);
    auto* stranger = Blade(Vortane::Layer::Default);
    Touch(stranger, target->MeshObject()->GetComponent<engine::MeshRenderer>()->bounds().center);
    Frames(20);
    // The handle would turn false had the target been cut and replaced, so it doubles as proof
    // that nothing happened.
    EXPECT_TRUE(handle) << "not cut by a collider off the blade layer";
    Withdraw(stranger);

    ASSERT_TRUE(CutOnce(target));
    const auto targets = Targets(*prop);
    ASSERT_EQ(targets.size(), 2u);
    for (auto* t : targets) EXPECT_EQ(t->count(), 0);
    EXPECT_EQ(prop->layer(), Vortane::Layer::Victim) << "a single generation sends everything to the Victim layer";
    for (auto* mesh : Meshes(*prop)) EXPECT_EQ(mesh->layer(), Vortane::Layer::Victim);
}

TEST_F(CutTargets, APieceMeshWithoutVolumeStillGetsAFiniteMass) {
    // All four vertices have y = 0, so the two triangles enclose no volume and density times
    // volume alone would give a mass of zero.
    auto flat = std::make_shared<engine::Mesh>();
    flat->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    flat->SetIndices({0, 1, 2, 2, 1, 3}, 0);
    auto* piece = engine::SceneObject::Create("Flat");
    piece->AddComponent<engine::MeshFilter>()->SetSharedMesh(flat);
    piece->AddComponent<engine::MeshRenderer>();
    piece->AddComponent<engine::MeshCollider>()->SetConvex(true);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetDensity(1.0f);
    Frame();
    EXPECT_GT(body->mass(), 0.0f);
    EXPECT_TRUE(std::isfinite(body->mass()));
    // An impulse changes velocity by impulse divided by mass, so a zero or non-finite mass would
    // show up in the velocity read after the next frame.
    body->AddForce({0.0f, 2.0f, 0.0f}, engine::ForceMode::Impulse);
    Frame();
    EXPECT_TRUE(std::isfinite(body->velocity().y));
}

} // namespace
} // namespace enemy_tests
