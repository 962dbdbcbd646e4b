// The cut flow end to end on a runtime: plane conversion, snapshot, the worker hop, pieces and the answer.
// Every cut runs its geometry on the worker pool, hence "Threads" in the suite names.
#include "MeshSlicing/Cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "CutScene.h"
#include "Engine/Math/Quaternion.h"
#include "Support/RuntimeFixture.h"

namespace MeshCutter {
namespace {

using cut_scene::Answer;
using cut_scene::Record;
using cut_scene::StepUntil;
using cut_scene::TargetHandle;
using engine::Handle;
using engine::LogLevel;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Both texts are compared with what the cutter logs, so their spelling has to match it letter for
// letter. The second is used as a prefix, with the exception text following it.
constexpr const char* kOneSide = "No need cutting, because all verticies are in one side.";
constexpr const char* kCutError = "Error occuered in cutting. ";

// Gives each test a cutter with a default cut material and records the order of notifications in
// events. The handlers for the cutter's own events are subscribed in the constructor, so they run
// before handlers that a test adds later.
class CutFlowThreads : public testing_support::RuntimeTest {
protected:
    CutFlowThreads() {
        SceneObject* object = SceneObject::Create("Cutter");
        cutter = object->AddComponent<Cutter>();
        defaultMaterial = cut_scene::NamedMaterial("Default cut");
        cutter->SetCutDefaultMaterial(defaultMaterial);
        cuttedSubscription = cutter->OnCutted.Subscribe([this](const Cutter::CuttedEvent&) { events.push_back("OnCutted"); });
        failedSubscription = cutter->OnFailed.Subscribe([this](const Handle<SceneObject>& owner) {
            events.push_back("OnFailed");
            failedOwner = owner;
        });
    }

    std::shared_ptr<Answer> CutAndWait(CutterTarget* target, Vector3 position, Vector3 normal, std::any userdata = {}) {
        return CutAndWait(TargetHandle(target), position, normal, std::move(userdata));
    }
    // Starts one cut and steps the runtime until it is answered. It checks on the way that Cut
    // itself returned without answering, then runs three more frames so that a second answer would
    // show. Events are appended and not cleared, so a test making several cuts has to clear them
    // itself.
    std::shared_ptr<Answer> CutAndWait(Handle<ICutterTarget> target, Vector3 position, Vector3 normal,
                                       std::any userdata = {}) {
        auto answer = std::make_shared<Answer>();
        auto record = Record(answer);
        cutter->Cut(target, position, normal,
                    [this, record](bool s, const Cutter::Pieces& p, const std::optional<CutterPlane>& pl, const std::any& u) {
                        events.push_back("callback");
                        record(s, p, pl, u);
                    },
                    std::move(userdata));
        EXPECT_EQ(answer->calls, 0) << "answered inside Cut";
        EXPECT_TRUE(StepUntil(*runtime, [&] { return answer->calls > 0; }));
        Frames(3);
        EXPECT_EQ(answer->calls, 1);
        return answer;
    }

    Cutter* cutter;
    engine::Disposable cuttedSubscription, failedSubscription;
    std::shared_ptr<engine::Material> defaultMaterial;
    std::vector<std::string> events;
    // A handle and not a pointer, so it reads as empty once the failed target has been destroyed.
    Handle<SceneObject> failedOwner;
};

// Follows one successful cut through all its results: the order of notifications, the converted
// plane, the hierarchy, meshes and materials of the pieces, and the delayed removal of the target.
TEST_F(CutFlowThreads, StaticTargetGivesTwoNamedPiecesUnderTheirRoots) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    target->transform().SetLocalScale(Vector3(2, 2, 2));
    std::vector<std::string> seen;
    // The returned Disposable is dropped here, which does not end the subscription. Only calling
    // Dispose does.
    target->OnCutted.Subscribe([&](const CutterTarget::CuttedEvent& cut) {
        EXPECT_EQ(cut.target, target);
        seen.push_back(cut.pieces.at(0)->name() + "|" + cut.pieces.at(1)->name());
        events.push_back("Cutted");
    });

    cutter->OnCutted.Subscribe([&](const Cutter::CuttedEvent&) {
        EXPECT_TRUE(target->transform().localScale() == Vector3(0, 0, 0)) << "shrunk before OnCutted and the callback";
    });
    // With the target at scale 2, a world height of 0.2 is 0.1 in the mesh's frame, the value
    // expected of the plane below.
    const auto answer = CutAndWait(target, Vector3(0, 0.2f, 0), Vector3(0, 1, 0), std::string("mine"));
    ASSERT_TRUE(answer->success);
    EXPECT_EQ(events, (std::vector<std::string>{"Cutted", "OnCutted", "callback"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Split Object 0|Split Object 1"}));
    EXPECT_EQ(std::any_cast<std::string>(answer->userdata), "mine");
    ASSERT_TRUE(answer->plane.has_value());
    EXPECT_TRUE(answer->plane->Position() == Vector3(0, 0.1f, 0)) << "the point in the mesh's local frame";

    ASSERT_EQ(answer->pieces.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SceneObject* piece = answer->pieces[static_cast<std::size_t>(i)].get();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name(), "Split Object " + std::to_string(i));
        ASSERT_NE(piece->parent(), nullptr);
        // Each piece gets a root of its own, which takes the target's scale of 2. The piece below
        // it carries the mesh object's scale relative to the target, here 1, so the scale is not
        // applied twice.
        EXPECT_EQ(piece->parent()->name(), "[Cutterd]Crate" + std::to_string(i));
        EXPECT_EQ(piece->parent()->parent(), nullptr);
        EXPECT_TRUE(piece->parent()->transform().localScale() == Vector3(2, 2, 2));
        EXPECT_TRUE(piece->transform().localScale() == Vector3(1, 1, 1)) << "target transform is the mesh transform";

        auto* filter = piece->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        const auto mesh = filter->sharedMesh();
        EXPECT_EQ(mesh->name, "Split Mesh");
        // Sub-mesh 0 holds what is left of the original surface and sub-mesh 1 the newly made cap.
        ASSERT_EQ(mesh->subMeshCount(), 2);
        EXPECT_FALSE(mesh->GetIndices(1).empty()) << "the cap";
        // The cube reaches from -0.5 to 0.5 and is cut at 0.1. The upper piece is centred at 0.3
        // and the lower one at -0.2, so comparing the centre with 0.1 tells them apart.
        const float centre = mesh->bounds().center.y;
        EXPECT_TRUE(i == 0 ? centre > 0.1f : centre < 0.1f) << "the piece on the normal's side comes first";
        const auto& materials = piece->GetComponent<engine::MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0]->name, "Skin");
        EXPECT_EQ(materials[1], defaultMaterial) << "no cut material of its own";
    }
    // Auto-destroy: shrunk at once, gone a second later.
    EXPECT_TRUE(target->transform().localScale() == Vector3(0, 0, 0));
    // Taken while the target still exists. Once it is destroyed the raw pointer must not be used,
    // whereas the handle can still be asked.
    Handle<SceneObject> owner(&target->sceneObject());
    Frames(30);
    EXPECT_TRUE(owner);
    Frames(40);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(answer->pieces[0] && answer->pieces[1]) << "the pieces stay";
}

// Here the mesh sits on a child with a scale of its own, and there are more materials than
// sub-meshes.
TEST_F(CutFlowThreads, MaterialListAndScaleOfAMeshOnAChildObject) {
    SceneObject* owner = SceneObject::Create("Barrel");
    SceneObject* meshObject = SceneObject::Create("Barrel Mesh", &owner->transform());
    meshObject->transform().SetLocalScale(Vector3(3, 1, 3));
    auto first = cut_scene::NamedMaterial("First"), second = cut_scene::NamedMaterial("Second"),
         own = cut_scene::NamedMaterial("Own cut");
    cut_scene::MakeStaticMesh(*meshObject, cut_scene::ToEngineMesh(mesh_fixtures::Cube()), {first, second});
    auto* target = owner->AddComponent<CutterTarget>();
    target->SetMesh(&meshObject->transform());
    // A cut material on the target takes precedence over the cutter's default one.
    target->SetCutMaterial(own);
    cutter->SetAutoDestroyTarget(false);

    const auto answer = CutAndWait(target, Vector3(), Vector3(1, 0, 0));
    ASSERT_TRUE(answer->success);
    for (const auto& piece : answer->pieces) {
        // rfind with position 0 tests for a prefix, since the root's name ends in the number of
        // the piece.
        EXPECT_EQ(piece->parent()->name().rfind("[Cutterd]Barrel Mesh", 0), 0u);
        EXPECT_TRUE(piece->transform().localScale() == Vector3(3, 1, 3));
        const auto& materials = piece->GetComponent<engine::MeshRenderer>()->sharedMaterials();
        // The cut material is appended behind all existing ones, at index 2. The cap is sub-mesh 1
        // and takes its material by index, so it shows the second one.
        EXPECT_EQ(materials, (std::vector<std::shared_ptr<engine::Material>>{first, second, own}))
            << "one sub-mesh and two materials: the cap shows the second one";
    }
    EXPECT_TRUE(target->transform().localScale() == Vector3(1, 1, 1)) << "auto-destroy off leaves the target alone";
    // Longer than the delay after which a target is removed, so a destruction that was scheduled
    // by mistake would have happened by now.
    Frames(90);
    EXPECT_NE(target->sceneObject().GetComponent<CutterTarget>(), nullptr);
}

TEST_F(CutFlowThreads, PlaneMissingTheMeshFailsWithTheLocalPlane) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    target->transform().SetPosition(Vector3(10, 0, 0));
    // The target stands at x = 10, so the world point (0, 5, 0) is (-10, 5, 0) in its frame. That
    // is well above the cube, so nothing is cut, but the answer still carries the converted plane.
    const auto answer = CutAndWait(target, Vector3(0, 5, 0), Vector3(0, 1, 0), 42);
    EXPECT_FALSE(answer->success);
    EXPECT_TRUE(answer->pieces.empty());
    ASSERT_TRUE(answer->plane.has_value());
    EXPECT_TRUE(answer->plane->Position() == Vector3(-10, 5, 0));
    EXPECT_EQ(std::any_cast<int>(answer->userdata), 42);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kOneSide));
    // On failure the callback comes before OnFailed, the reverse of the order on success.
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "OnFailed"}));
    EXPECT_EQ(failedOwner.get(), &target->sceneObject());
    EXPECT_TRUE(target->transform().localScale() == Vector3(1, 1, 1));
}

TEST_F(CutFlowThreads, PlaneIsTakenIntoTheMeshFrame) {
    // Rotated by 90 degrees about z: the world normal (0, 1, 0) is the local (1, 0, 0).
    CutterTarget* rotated = cut_scene::StaticCube("Rotated");
    // This rotation turns the local x axis into the world's y axis, so converting the world normal
    // back gives x.
    rotated->transform().SetRotation(engine::Quaternion::AngleAxis(90, Vector3(0, 0, 1)));
    rotated->transform().SetPosition(Vector3(0, 1, 0));
    // Has to be computed before the cut. A successful cut shrinks the target to zero scale, after
    // which its transform can no longer yield this point. By hand, the offset (0.1, 0.2, 0) turned
    // back by 90 degrees is (0.2, -0.1, 0).
    const Vector3 local = rotated->transform().InverseTransformPoint(Vector3(0.1f, 1.2f, 0));
    auto answer = CutAndWait(rotated, Vector3(0.1f, 1.2f, 0), Vector3(0, 1, 0));
    ASSERT_TRUE(answer->plane.has_value());
    EXPECT_TRUE(answer->plane->Normal() == Vector3(1, 0, 0))
        << answer->plane->Normal().x << "," << answer->plane->Normal().y << "," << answer->plane->Normal().z;
    EXPECT_TRUE(answer->plane->Position() == local);

    // Lossy scale 2: a static snapshot is in the unscaled local frame, a skinned one at world scale.
    CutterTarget* scaled = cut_scene::StaticCube("Scaled");
    scaled->transform().SetLocalScale(Vector3(2, 2, 2));
    // 0.6 divided by the scale of 2 gives 0.3 in the static mesh's frame.
    answer = CutAndWait(scaled, Vector3(0, 0.6f, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(answer->plane->Position() == Vector3(0, 0.3f, 0));
    cut_scene::SkinnedRig rig = cut_scene::SkinnedCube();
    rig.owner->transform().SetLocalScale(Vector3(2, 2, 2)); // skeleton and mesh object alike
    // The same world point stays at 0.6, because the baked mesh is already at world scale.
    // Unscaled, the cube would end at 0.5 and this cut would miss it, so the success below also
    // confirms the frame.
    answer = CutAndWait(rig.target, Vector3(0, 0.6f, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(answer->plane->Position() == Vector3(0, 0.6f, 0))
        << answer->plane->Position().x << "," << answer->plane->Position().y << "," << answer->plane->Position().z;
    EXPECT_TRUE(answer->success) << "the skinned cube spans y in [-1, 1] at world scale";
}

// Covers a mesh object without components, one with a filter but no renderer, and a target whose
// mesh transform was never set. Even these cuts, which need no geometry work, must not be answered
// inside Cut.
TEST_F(CutFlowThreads, TargetsThatCannotBeCutAreAnsweredInALaterFrame) {
    SceneObject* bare = SceneObject::Create("Bare");
    auto* noRenderer = bare->AddComponent<CutterTarget>();
    noRenderer->SetMesh(&bare->transform());
    SceneObject* filterOnly = SceneObject::Create("Filter only");
    filterOnly->AddComponent<engine::MeshFilter>()->SetSharedMesh(cut_scene::ToEngineMesh(mesh_fixtures::Cube()));
    auto* withoutRenderer = filterOnly->AddComponent<CutterTarget>();
    withoutRenderer->SetMesh(&filterOnly->transform());
    SceneObject* unset = SceneObject::Create("Unset");
    auto* noMesh = unset->AddComponent<CutterTarget>();

    for (CutterTarget* target : {noRenderer, withoutRenderer, noMesh}) {
        events.clear();
        const auto answer = CutAndWait(target, Vector3(), Vector3(0, 1, 0), std::string("u"));
        EXPECT_FALSE(answer->success);
        // Converting the plane needs the mesh transform. Where none was set there is nothing to
        // convert with, so the answer has no plane.
        EXPECT_EQ(answer->plane.has_value(), target != noMesh) << target->name();
        EXPECT_EQ(std::any_cast<std::string>(answer->userdata), "u");
        EXPECT_EQ(events, (std::vector<std::string>{"callback", "OnFailed"})) << target->name();
        EXPECT_EQ(failedOwner.get(), &target->sceneObject());
    }
    // One warning for each of the three targets, counted before the cut without a target below.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // Asking a filter for its own mesh makes a copy whose name ends in " Instance". Its absence
    // shows that support was checked before the mesh was touched.
    EXPECT_FALSE(withoutRenderer->sceneObject().GetComponent<engine::MeshFilter>()->sharedMesh()->name.ends_with(" Instance"))
        << "an unsupported target's mesh is left alone";

    // No target at all: no plane, no OnFailed.
    events.clear();
    // OnFailed passes on the owner of the target, and here there is no owner to pass. The callback
    // is the sole notice, and the userdata still comes back.
    const auto none = CutAndWait(Handle<ICutterTarget>(), Vector3(), Vector3(0, 1, 0), 7);
    EXPECT_FALSE(none->success);
    EXPECT_FALSE(none->plane.has_value());
    EXPECT_EQ(std::any_cast<int>(none->userdata), 7);
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
}

// Meshes that make the cut throw on the worker must end as an ordinary failed answer with a single
// logged error. An exception that left the worker task would leave the cut unanswered.
TEST_F(CutFlowThreads, BadMeshesFailWithTheCutErrorLogged) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::Mesh> mesh;
    };
    auto noUvs = cut_scene::ToEngineMesh(mesh_fixtures::Cube(), false);
    auto noNormals = cut_scene::ToEngineMesh(mesh_fixtures::Cube());
    // Strips the normals and keeps the uvs, so each of the first two cases lacks exactly one
    // vertex array.
    noNormals->SetNormals({});
    // Two triangles sharing the crossed edge the same way: the outline starts at the last cut point.
    auto openRim = std::make_shared<engine::Mesh>();
    openRim->SetVertices({{0, 1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, -1, 0}});
    openRim->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    openRim->SetUVs({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    // Both triangles run from vertex 0 to vertex 1. In a closed, consistently wound surface
    // neighbours run along a shared edge in opposite directions, which lets the cut points be
    // joined into a loop.
    openRim->SetTriangles({0, 1, 2, 0, 1, 3});
    auto empty = std::make_shared<engine::Mesh>();
    // The empty mesh is left out of this loop, because it fails with the one-sided message and not
    // with an error.
    for (const Case& c : {Case{"no uvs", noUvs}, Case{"no normals", noNormals}, Case{"open rim", openRim}}) {
        log.Clear();
        SceneObject* object = SceneObject::Create(c.what);
        cut_scene::MakeStaticMesh(*object, c.mesh, {cut_scene::NamedMaterial("Skin")});
        auto* target = object->AddComponent<CutterTarget>();
        target->SetMesh(&object->transform());
        const auto answer = CutAndWait(target, Vector3(), Vector3(0, 1, 0));
        EXPECT_FALSE(answer->success) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        const auto entries = log.Entries();
        // The error has to begin with the cutter's prefix and also name the exception type. With
        // the count of 1 above, the matching entry is the sole error.
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
            return e.level == LogLevel::Error && e.message.rfind(kCutError, 0) == 0 &&
                   e.message.find("IndexOutOfRangeException") != std::string::npos;
        })) << c.what;
    }
    log.Clear();
    SceneObject* object = SceneObject::Create("Empty");
    cut_scene::MakeStaticMesh(*object, empty, {});
    auto* target = object->AddComponent<CutterTarget>();
    target->SetMesh(&object->transform());
    // Without triangles nothing lies on either side, which is treated like a plane that misses the
    // mesh.
    EXPECT_FALSE(CutAndWait(target, Vector3(), Vector3(0, 1, 0))->success);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kOneSide)) << "zero triangles";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// With such a normal no vertex counts as being on the left, so the cut ends as one-sided. It has
// to be reported as information and not as an error.
TEST_F(CutFlowThreads, DegenerateCutNormalsFailQuietly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vector3 normal : {Vector3(), Vector3(nan, 0, 0), Vector3(0, std::numeric_limits<float>::infinity(), 0)}) {
        log.Clear();
        // A fresh target for each normal, so that no case depends on what the one before did to
        // its object.
        CutterTarget* target = cut_scene::StaticCube("Crate");
        EXPECT_FALSE(CutAndWait(target, Vector3(), normal)->success);
        EXPECT_TRUE(log.Contains(LogLevel::Info, kOneSide));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    CutterTarget* target = cut_scene::StaticCube("Crate");
    // Here the normal is fine but the point is NaN. The test asks for a failed answer and leaves
    // open what is logged.
    EXPECT_FALSE(CutAndWait(target, Vector3(nan, 0, 0), Vector3(0, 1, 0))->success);
}

TEST_F(CutFlowThreads, WithoutCallbackOrHandlersTheCutStillRuns) {
    cuttedSubscription.Dispose();
    failedSubscription.Dispose();
    CutterTarget* target = cut_scene::StaticCube("Crate");
    Handle<SceneObject> owner(&target->sceneObject());
    cutter->Cut(TargetHandle(target), Vector3(), Vector3(0, 1, 0), nullptr);
    // With no callback to wait for, the shrinking of the target marks the end of the cut. The
    // pointer can still be read here, because the object is removed about a second after it is
    // shrunk.
    ASSERT_TRUE(StepUntil(*runtime, [&] { return target->transform().localScale() == Vector3(); }));
    EXPECT_NE(engine::Runtime::Current().activeScene().FindRoot("[Cutterd]Crate0"), nullptr);
    // About a second of frames has to pass before the target goes, so the handle is checked after
    // 70.
    Frames(70);
    EXPECT_FALSE(owner);
}

// Each handler call is guarded by itself. The target's handler throws first, yet the cutter's
// event and the callback still follow.
TEST_F(CutFlowThreads, FailingHandlersDoNotStopTheAnswer) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    target->OnCutted.Subscribe([](const CutterTarget::CuttedEvent&) { throw std::runtime_error("boom"); });
    // An int is not derived from std::exception, so a guard catching just that type would let it
    // through. The fixture's handler was subscribed earlier and has noted OnCutted before this one
    // throws.
    cutter->OnCutted.Subscribe([](const Cutter::CuttedEvent&) { throw 3; });
    const auto answer = CutAndWait(target, Vector3(), Vector3(0, 1, 0));
    EXPECT_TRUE(answer->success);
    // The target's only handler throws without noting anything, so "Cutted" does not appear here.
    EXPECT_EQ(events, (std::vector<std::string>{"OnCutted", "callback"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Two halves: first the target goes while its cut is pending, then the cutter. The cutter's half
// has to come last, as the fixture's cutter pointer is of no use afterwards.
TEST_F(CutFlowThreads, TargetOrCutterGoingAwayMidCutStillGetsOneAnswer) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    auto early = std::make_shared<Answer>();
    // Cut and destroy after this frame's update phase, so the destruction surely comes first.
    runtime->Post(engine::FramePhase::LateUpdate, [&] {
        cutter->Cut(TargetHandle(target), Vector3(), Vector3(0, 1, 0), Record(early));
        engine::Object::Destroy(&target->sceneObject());
    });
    ASSERT_TRUE(StepUntil(*runtime, [&] { return early->calls > 0; }));
    Frames(3);
    EXPECT_EQ(early->calls, 1);
    EXPECT_FALSE(early->success);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "destroyed before its pieces could be built"));
    // Record is passed directly here and not through CutAndWait, so no "callback" entry is
    // expected.
    EXPECT_EQ(events, (std::vector<std::string>{"OnFailed"}));
    // The handler received a handle to an object that was already gone. Handlers of OnFailed
    // therefore have to test the handle before using it.
    EXPECT_FALSE(failedOwner);

    events.clear();
    CutterTarget* second = cut_scene::StaticCube("Crate");
    auto orphan = std::make_shared<Answer>();
    runtime->Post(engine::FramePhase::LateUpdate, [&] {
        cutter->Cut(TargetHandle(second), Vector3(), Vector3(0, 1, 0), Record(orphan));
        engine::Object::Destroy(&cutter->sceneObject());
    });
    ASSERT_TRUE(StepUntil(*runtime, [&] { return orphan->calls > 0; }));
    Frames(3);
    EXPECT_EQ(orphan->calls, 1);
    // The target is still there, so the pieces can be built although the cutter is gone. The
    // callback must not rely on the cutter being alive.
    EXPECT_TRUE(orphan->success) << "the cut runs to its answer with the settings it started with";
    EXPECT_TRUE(events.empty()) << "the gone cutter's handlers are not called";
}

// Adds nothing to the fixture and groups the tests on how pieces are built under a name of their
// own.
class PieceConstructionThreads : public CutFlowThreads {};

TEST_F(PieceConstructionThreads, SkinnedTargetsGiveStaticPiecesInTheirCurrentPose) {
    cut_scene::SkinnedRig rig = cut_scene::SkinnedCube();
    rig.hips->SetLocalPosition(Vector3(0, 0, 5)); // the pose moved the whole skeleton
    // The plane point is moved along with the pose, to z = 5.
    const auto answer = CutAndWait(rig.target, Vector3(0, 0, 5), Vector3(0, 1, 0));
    ASSERT_TRUE(answer->success);
    for (const auto& piece : answer->pieces) {
        EXPECT_EQ(piece->name().rfind("Split Object ", 0), 0u);
        auto* filter = piece->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        // A piece built from the unposed mesh would be centred at z = 0, so 5 shows that the baked
        // vertices were used.
        EXPECT_NEAR(filter->sharedMesh()->bounds().center.z, 5.0f, 1e-4f) << "baked pose";
        // The pieces are drawn by a plain mesh renderer, so the skin weights are dropped.
        EXPECT_TRUE(filter->sharedMesh()->boneWeights().empty());
        EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->sharedMaterials().size(), 2u);
    }
}

TEST_F(PieceConstructionThreads, AnimatedPiecesKeepTheSkeletonAndTheAnimation) {
    cutter->SetNeedAnimation(true);
    cut_scene::SkinnedRig rig = cut_scene::SkinnedCube();
    // Starts away from time 0, so that a copied animator left in its initial state would be
    // noticed.
    rig.animator->Play("Run", 0, 0.25f);
    // Copying an object adds another "(Clone)" to its name, so the copied root bone would be
    // called "Hips(Clone)(Clone)". Removing just one suffix would make the lookup of "Hips" below
    // fail.
    rig.hips->sceneObject().SetName("Hips(Clone)");
    // A third bone outside the copied hierarchy: its slot stays empty.
    SceneObject* prop = SceneObject::Create("Prop", &rig.owner->transform());
    auto bones = rig.renderer->bones();
    bones.emplace_back(&prop->transform());
    rig.renderer->SetBones(bones);
    // A skinned mesh needs one bindpose for each bone, so the added third bone gets an entry too.
    auto bindposes = rig.renderer->sharedMesh()->bindposes();
    bindposes.push_back(engine::Matrix4x4::identity());
    rig.renderer->sharedMesh()->SetBindposes(bindposes);
    const auto answer = CutAndWait(rig.target, Vector3(), Vector3(0, 1, 0));
    ASSERT_TRUE(answer->success);
    // Read after the frames that followed the answer. The copied animators have run through the
    // same frames as the original, so the times agree only if they took over its state and kept
    // pace.
    const auto state = rig.animator->GetCurrentAnimatorStateInfo(0);
    for (int i = 0; i < 2; ++i) {
        SceneObject* piece = answer->pieces[static_cast<std::size_t>(i)].get();
        // Animated pieces are all called "Split Object" without a number. The number is found on
        // the root alone.
        EXPECT_EQ(piece->name(), "Split Object");
        SceneObject* root = piece->parent();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "[Cutterd]Body" + std::to_string(i));
        SceneObject* skeleton = root->Find("Hips");
        ASSERT_NE(skeleton, nullptr) << "the copied root bone loses every (Clone)";
        auto* renderer = piece->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->rootBone(), &skeleton->transform());
        ASSERT_EQ(renderer->bones().size(), 3u);
        // The bones must belong to the copied skeleton. Pointing at the original ones would tie
        // the piece to a target that is about to be destroyed.
        EXPECT_EQ(renderer->bones()[0].get(), skeleton->transform().Find("Spine"));
        EXPECT_EQ(renderer->bones()[1].get(), skeleton->transform().Find("Spine/Head"));
        // The slot is kept though it is empty. Vertex weights refer to bones by index, so leaving
        // it out would shift all bones behind it.
        EXPECT_FALSE(renderer->bones()[2]);
        EXPECT_EQ(renderer->sharedMesh()->bindposes().size(), 3u);
        EXPECT_EQ(renderer->sharedMesh()->boneWeights().size(), renderer->sharedMesh()->vertices().size());
        EXPECT_EQ(renderer->sharedMaterials().size(), 2u);
        // The animator sits on the root of the piece, above the copied skeleton, and uses the same
        // controller and avatar as the original.
        auto* animator = root->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->runtimeAnimatorController(), rig.animator->runtimeAnimatorController());
        EXPECT_EQ(animator->avatar(), rig.animator->avatar());
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, state.fullPathHash);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, state.normalizedTime);
    }
}

TEST_F(PieceConstructionThreads, AnimatedPiecesNeedASkinnedTargetWithAnimator) {
    cutter->SetNeedAnimation(true);
    const auto staticAnswer = CutAndWait(cut_scene::StaticCube("Crate"), Vector3(), Vector3(0, 1, 0));
    EXPECT_FALSE(staticAnswer->success);
    cut_scene::SkinnedRig rig = cut_scene::SkinnedCube();
    engine::Object::Destroy(rig.animator);
    // The destroyed component is removed during a frame, so one has to pass before the cut can
    // find the animator missing.
    Frame();
    EXPECT_FALSE(CutAndWait(rig.target, Vector3(), Vector3(0, 1, 0))->success);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(Cutter, SearchBoneIsDepthFirstAndTheFirstMatchWins) {
    // A plain TEST has no fixture, and objects can be created only while a runtime exists.
    engine::Runtime runtime;
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", &root->transform());
    SceneObject* deep = SceneObject::Create("Twin", &a->transform());
    SceneObject::Create("Leaf", &deep->transform());
    SceneObject* leafTwin = SceneObject::Create("Twin", &root->transform());
    EXPECT_EQ(Cutter::SearchBone("Root", root->transform()), &root->transform());
    // The tree is Root, then A with Twin and Leaf below it, then a second Twin directly under
    // Root. Depth-first search goes down through A and finds the deeper Twin, where a
    // breadth-first one would return the child of Root.
    EXPECT_EQ(Cutter::SearchBone("Twin", root->transform()), &deep->transform()) << "inner node met first";
    EXPECT_EQ(Cutter::SearchBone("Leaf", root->transform())->name(), "Leaf");
    EXPECT_EQ(Cutter::SearchBone("Missing", root->transform()), nullptr);
    // The starting transform is compared as well, so a leaf can find itself.
    EXPECT_EQ(Cutter::SearchBone("Twin", leafTwin->transform()), &leafTwin->transform());
    EXPECT_EQ(Cutter::SearchBone("twin", root->transform()), nullptr) << "exact comparison";
}

} // namespace
} // namespace MeshCutter
