// Thousands of cuts in flight at once, several of each target, with targets and the cutter going away
// meanwhile: every cut is answered exactly once, on the game thread, after Cut has returned.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "CutScene.h"
#include "MeshSlicing/Cutter.h"
#include "Support/RuntimeFixture.h"

namespace MeshCutter {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Vector3;

// Each cut carries its index as userdata, and its callback counts the answer in that slot. A lost
// cut therefore shows as 0 and a repeated one as 2, whatever order the answers come in.
class CutterStressThreads : public testing_support::RuntimeTest {
protected:
    struct Tally {
        std::vector<int> answers;
        int successes = 0;
        bool offGameThread = false;
    };

    // Starts `count` more cuts spread over `targets` (some missing the mesh, some without target) in
    // one frame.
    void StartCuts(Cutter& cutter, const std::vector<Handle<ICutterTarget>>& targets, int count) {
        // The seed depends on how many cuts were started before, so the first batch uses 99 and
        // one following 3000 cuts uses 3099. Batches differ from each other but are seeded alike
        // on each run.
        std::mt19937 rng(99 + static_cast<unsigned>(tally->answers.size()));
        std::uniform_real_distribution<float> unit(-1, 1);
        const auto gameThread = std::this_thread::get_id();
        const int first = static_cast<int>(tally->answers.size());
        // The slots must exist before the first Cut, since the callbacks index them with at().
        // Resizing keeps the counts of earlier batches.
        tally->answers.resize(static_cast<std::size_t>(first + count), 0);
        for (int id = first; id < first + count; ++id) {
            // Ids 0, 97, 194 and so on go out with an empty handle. The others walk round the
            // target list, so with 40 targets cut 41 hits target 1 again while cut 1 may still be
            // running.
            Handle<ICutterTarget> target = id % 97 == 0 ? Handle<ICutterTarget>() : targets[static_cast<std::size_t>(id) % targets.size()];
            // A plane through (0, 5, 0) usually passes above the mesh, but a nearly horizontal
            // normal can still bring it through. Hence no exact number of failures is expected.
            const Vector3 point = id % 11 == 0 ? Vector3(0, 5, 0) : Vector3(unit(rng), unit(rng), unit(rng)) * 0.3f;
            auto state = tally;
            cutter.Cut(target, point, Vector3(unit(rng), unit(rng), unit(rng)),
                       [state, gameThread](bool success, const Cutter::Pieces&, const std::optional<CutterPlane>&,
                                           const std::any& userdata) {
                           if (std::this_thread::get_id() != gameThread) state->offGameThread = true;
                           ++state->answers.at(static_cast<std::size_t>(std::any_cast<int>(userdata)));
                           if (success) ++state->successes;
                       },
                       id);
        }
    }

    // Serves as the stop condition while stepping. It accepts counts above 1, so duplicates are
    // left to ExpectEachAnsweredOnce.
    bool AllAnswered() const {
        for (int n : tally->answers)
            if (n == 0) return false;
        return true;
    }

    void ExpectEachAnsweredOnce() {
        ASSERT_TRUE(cut_scene::StepUntil(*runtime, [&] { return AllAnswered(); }, 20000));
        Frames(90); // past the delayed destruction of the targets, nothing more may come
        // ASSERT stops at the first wrong slot instead of printing thousands of failures.
        for (std::size_t id = 0; id < tally->answers.size(); ++id) ASSERT_EQ(tally->answers[id], 1) << "cut " << id;
        EXPECT_FALSE(tally->offGameThread);
    }

    std::vector<Handle<ICutterTarget>> MakeTargets(int count) {
        std::vector<Handle<ICutterTarget>> targets;
        for (int i = 0; i < count; ++i) {
            CutterTarget* target;
            // Indices 4, 9, 14 and so on are skinned, which makes 8 of 40 targets. Both snapshot
            // paths thus run side by side.
            if (i % 5 == 4) {
                target = cut_scene::SkinnedCube().target;
            } else {
                SceneObject* object = SceneObject::Create("Ball " + std::to_string(i));
                cut_scene::MakeStaticMesh(*object, cut_scene::ToEngineMesh(mesh_fixtures::Sphere(8, 12)),
                                          {cut_scene::NamedMaterial("Skin")});
                target = object->AddComponent<CutterTarget>();
                target->SetMesh(&object->transform());
            }
            targets.push_back(cut_scene::TargetHandle(target));
        }
        return targets;
    }

    // Shared with every callback by value, so an answer arriving late still has a live tally to
    // write to.
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();
};

TEST_F(CutterStressThreads, ThousandsOfCutsInFlightAreEachAnsweredOnce) {
    auto* cutter = SceneObject::Create("Cutter")->AddComponent<Cutter>();
    const auto targets = MakeTargets(40);
    StartCuts(*cutter, targets, 3000);
    EXPECT_EQ(tally->successes, 0);
    for (int n : tally->answers) ASSERT_EQ(n, 0) << "answered inside Cut";
    // A few frames let some answers of the first batch arrive, so the second batch meets targets
    // in different states.
    Frames(5);
    StartCuts(*cutter, targets, 1000); // many targets are shrunk to zero scale by now
    ExpectEachAnsweredOnce();
    // A low bar out of 4000 cuts. How many succeed depends on which targets were already shrunk
    // when their cut was taken.
    EXPECT_GT(tally->successes, 1000);
}

TEST_F(CutterStressThreads, TargetsAndTheCutterGoingAwayMidFlight) {
    auto* cutter = SceneObject::Create("Cutter")->AddComponent<Cutter>();
    const auto targets = MakeTargets(30);
    StartCuts(*cutter, targets, 2000);
    // Destroys targets 0, 2, 4 and so on, 15 of the 30, while their cuts are pending. The cutter
    // goes too, yet all 2000 cuts still owe an answer. Successes are not counted, because they
    // depend on timing.
    for (std::size_t i = 0; i < targets.size(); i += 2) engine::Object::Destroy(&targets[i]->ownerObject());
    engine::Object::Destroy(&cutter->sceneObject());
    Frame();
    ExpectEachAnsweredOnce();
}

} // namespace
} // namespace MeshCutter
