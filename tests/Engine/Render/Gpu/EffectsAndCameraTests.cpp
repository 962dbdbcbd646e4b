/*
 * Renders small scenes off screen and judges them by the pixels read back, by renderer statistics
 * and by camera positions. It covers cut pieces with a cap material, placeholders for missing
 * assets, batching, particle fading and a following virtual camera. Each test sets up the main
 * camera first, adds objects, then calls Draw and samples the returned frame. Simulation and
 * drawing are separate: Frame advances particles and the camera rig, while Draw only takes a
 * picture of the current state. Unlit materials are used where a pixel must match a known colour.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/VirtualCamera.h"
#include "MeshSlicing/CutterPlane.h"
#include "MeshSlicing/MeshCut.h"
#include "RenderFixture.h"

using namespace engine;
using namespace render_tests;

namespace {

// Adds nothing to the fixture; it only groups the tests under their own suite name, which also
// goes into the names of saved frames.
class PieceRendering : public RenderTest {};

TEST_F(PieceRendering, ACutPieceShowsItsCapInTheCutFaceMaterial) {
    // Cut a box across x = 0 and keep the half on -x; its cap faces +x, toward the camera.
    auto halves = MeshCutter::MeshCut::Cut(MeshCutter::CutterMesh(BoxMesh()), MeshCutter::CutterPlane({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(halves.has_value());
    // Element 1 is the half on the side the plane normal points away from, here -x.
    const MeshCutter::CutterMesh& half = (*halves)[1];
    auto piece = std::make_shared<Mesh>();
    piece->SetVertices(half.Vertices);
    piece->SetNormals(half.Normals);
    // The count is set before the loop so that each sub-mesh number exists when its indices are
    // stored.
    piece->SetSubMeshCount(half.SubMeshCount());
    for (int s = 0; s < half.SubMeshCount(); ++s) piece->SetIndices(half.GetIndices(s), s);
    ASSERT_EQ(piece->subMeshCount(), 2) << "the body and the cap";

    MainCamera({4, 1.5f, 1.0f}, {0, 0, 0});
    // The cap colour gives the numbers checked below: 0.95 * 255 is about 242 and 0.85 * 255 about
    // 217. Being unlit, it reaches the frame without shading.
    const Color body(0.8f, 0.1f, 0.1f), cap(0.95f, 0.85f, 0.1f);
    MeshObject("Piece", piece, {Colored(body, true), Colored(cap, true)});
    auto frame = Draw();
    // The cut face lies in the plane x = 0, so this point is on the cap itself, a little off its
    // centre.
    const Pixel onCap = AtWorld(*frame, *this, {0, 0.1f, 0.1f});
    EXPECT_NEAR(onCap.r, 242, 3);
    EXPECT_NEAR(onCap.g, 217, 3);
    EXPECT_GT(CountNear(*frame, cap), 500) << "the cap face is drawn";
    EXPECT_GT(CountNear(*frame, body), 100) << "beside the piece's own surface";
}

// A dead enemy's body gets one material for all its sub-meshes, a cut piece two for its own ones
// and its cap: the last entry covers the sub-meshes past the end of the list.
TEST_F(PieceRendering, AShortMaterialListDrawsTheRemainingSubMeshesWithItsLastEntry) {
    auto halves = MeshCutter::MeshCut::Cut(MeshCutter::CutterMesh(BoxMesh()), MeshCutter::CutterPlane({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(halves.has_value());
    const MeshCutter::CutterMesh& half = (*halves)[1];
    auto piece = std::make_shared<Mesh>();
    piece->SetVertices(half.Vertices);
    piece->SetNormals(half.Normals);
    piece->SetSubMeshCount(half.SubMeshCount());
    for (int s = 0; s < half.SubMeshCount(); ++s) piece->SetIndices(half.GetIndices(s), s);
    ASSERT_EQ(piece->subMeshCount(), 2);

    MainCamera({4, 1.5f, 1.0f}, {0, 0, 0});
    const Color dead(0.95f, 0.85f, 0.1f);
    // One material for two sub-meshes: entry 0 has to serve sub-mesh 1 as well.
    auto* object = MeshObject("Piece", piece, {Colored(dead, true)});
    auto frame = Draw();
    const Pixel onCap = AtWorld(*frame, *this, {0, 0.1f, 0.1f});
    EXPECT_NEAR(onCap.r, 242, 3) << "the cap, sub-mesh 1, is drawn with entry 0";
    EXPECT_NEAR(onCap.g, 217, 3);

    object->GetComponent<MeshRenderer>()->SetMaterials({});
    frame = Draw();
    // The object and its mesh are still in the scene, so a count of zero comes from the empty list
    // alone.
    EXPECT_EQ(CountNear(*frame, dead), 0) << "an empty list draws nothing";
}

TEST_F(PieceRendering, MissingTexturesAndMaterialsDrawInAVisiblePlaceholder) {
    MainCamera({0, 0, -3}, {0, 0, 0});
    auto textured = Colored(Color::white(), true);
    textured->mainTexture = Texture::LoadOrPlaceholder(data.path() / "no-such-texture.png");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-texture.png")) << "the error names the file";
    MeshObject("Textured", BoxMesh(), {textured}, {-0.6f, 0, 0});
    MeshObject("Unset", BoxMesh(), {nullptr}, {0.6f, 0, 0});
    auto frame = Draw();
    const Pixel left = AtWorld(*frame, *this, {-0.35f, 0.25f, -0.5f});
    // The sampled point may fall on either colour of the checker, so magenta and black are both
    // accepted.
    const bool checker = (left.r > 240 && left.g < 15 && left.b > 240) || left.brightness() < 15;
    EXPECT_TRUE(checker) << "magenta and black checker, got " << left.r << " " << left.g << " " << left.b;
    const Pixel right = AtWorld(*frame, *this, {0.6f, 0.0f, -0.5f});
    // Compares channels rather than exact values: magenta means red and blue both clearly above
    // green.
    EXPECT_GT(right.r, right.g + 60) << "an entry without a material shows magenta";
    EXPECT_GT(right.b, right.g + 60);
}

TEST_F(PieceRendering, DrawsAreBatchedByMaterialAndMeshAndUnseenObjectsAreNotDrawn) {
    MainCamera({0, 10, -14}, {0, 0, 0});
    auto box = BoxMesh(Vector3(0.4f, 0.4f, 0.4f));
    auto red = Colored(Color::red()), blue = Colored(Color::blue());
    // Lays out 8 columns by 5 rows: i = 39 gives column 7 and row 4, so x = 3.5 and z = 2. Odd
    // boxes are red and even ones blue, and all share one mesh, which is what allows them to be
    // batched.
    for (int i = 0; i < 40; ++i) MeshObject("Box", box, {i % 2 ? red : blue}, {(i % 8) - 3.5f, 0, (i / 8) - 2.0f});
    // The camera stands at z = -14 and looks toward the origin, so a box at z = -30 is behind it
    // and must be counted as culled.
    MeshObject("Behind", box, {red}, {0, 10, -30});
    Draw();
    EXPECT_EQ(renderer->stats().visibleRenderers, 40);
    EXPECT_EQ(renderer->stats().culledRenderers, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 2 + 1) << "two materials of one mesh, plus one shadow draw of the mesh";

    // Same colour as red but a separate Material object, so it forms a batch of its own. The
    // shadow draw stays at one because the mesh is still the same.
    auto red2 = Colored(Color::red());
    for (int i = 0; i < 40; ++i) MeshObject("More", box, {red2}, {(i % 8) - 3.5f, 0.5f, (i / 8) - 2.0f});
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 3 + 1) << "forty more objects of a third material add one draw";
}

class ParticleRendering : public RenderTest {};

TEST_F(ParticleRendering, ABurstAppearsThenFadesAway) {
    MainCamera({0, 0, -5}, {0, 0, 0});
    auto* effect = SceneObject::Create("Hit")->AddComponent<ParticleSystem>();
    effect->burstCount = 3; // few and quick, so that fading is not hidden by overlap
    effect->gravity = 0.0f;
    effect->startSpeed = 4.0f;
    effect->lifetime = 0.5f;
    // Start and end size are equal, and the two colours differ only in alpha, so a drop in
    // brightness can come only from fading, not from shrinking or a change of hue.
    effect->startSize = 0.5f;
    effect->endSize = 0.5f;
    effect->startColor = Color(0.1f, 1.0f, 0.2f, 1.0f);
    effect->endColor = Color(0.1f, 1.0f, 0.2f, 0.0f);
    // Counts pixels where green leads red by more than 60 and blue by more than 40, so a grey or
    // evenly lit background does not count.
    auto green = [](const Texture& frame) {
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const Pixel p = At(frame, x, y);
                if (p.g > p.r + 60 && p.g > p.b + 40) ++n;
            }
        return n;
    };
    // Finds the brightest green value in the frame. It tells fading apart from mere movement,
    // which a pixel count alone would not.
    auto peak = [](const Texture& frame) {
        int best = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) best = std::max(best, At(frame, x, y).g);
        return best;
    };
    auto before = Draw("before");
    // Baseline: nothing in the empty scene passes for green before Play is called.
    EXPECT_EQ(green(*before), 0);

    effect->Play();
    Frame();
    auto early = Draw("early");
    const int bright = green(*early);
    EXPECT_GT(bright, 40) << "the burst shows";
    EXPECT_EQ(renderer->stats().particles, effect->burstCount);

    Frames(18); // past half of its life: fainter
    auto late = Draw("late");
    EXPECT_GT(green(*late), 0);
    EXPECT_LT(peak(*late), peak(*early) - 60) << "the particles fade";

    Frames(30);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(green(*Draw("after")), 0) << "and are gone after their lifetime";
}

class VirtualCameraRendering : public RenderTest {};

TEST_F(VirtualCameraRendering, TheCameraFollowsItsTargetAndStaysWhenLetGo) {
    MainCamera({0, 0, -20}, {0, 0, 0});
    auto* player = MeshObject("Player", BoxMesh(), {Colored(Color(1, 0.5f, 0), true)}, {0, 0, 0});
    auto* rig = SceneObject::Create("Rig")->AddComponent<VirtualCamera>();
    rig->SetFollow(&player->transform());
    rig->SetLookAt(&player->transform());
    rig->followOffset = {0, 3, -6};
    rig->positionDamping = 0.1f;
    Frame();
    // With no earlier position to ease from, the rig goes straight to target plus offset, (0, 3,
    // -6), despite the damping.
    EXPECT_LT(Vector3::Distance(camera->transform().position(), Vector3(0, 3, -6)), 1e-3f) << "the first frame jumps";

    player->transform().SetPosition({4, 0, 10});
    Frame();
    const Vector3 afterOne = camera->transform().position();
    // The goal is now (4, 0, 10) + (0, 3, -6) = (4, 3, 4). After one frame the camera must still
    // be more than 0.5 away, and after sixty more within 0.05.
    EXPECT_GT(Vector3::Distance(afterOne, Vector3(4, 3, 4)), 0.5f) << "damped: not there in one frame";
    Frames(60);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), Vector3(4, 3, 4)), 0.05f);
    auto following = Draw("following");
    const Pixel centre = At(*following, kWidth / 2, kHeight / 2);
    // The player is unlit with red at 1.0, which reads as 255, so a high red value at the centre
    // means the look-at target is on the view axis.
    EXPECT_GT(centre.r, 240) << "the player is in the middle of the view";

    rig->SetFollow(nullptr);
    rig->SetLookAt(nullptr);
    // Taken after both targets are cleared, so any later movement would come from a rig that has
    // not let go.
    const Vector3 kept = camera->transform().position();
    player->transform().SetPosition({4, -30, 10}); // dropping out of the view
    Frames(30);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), kept), 1e-4f) << "released: the camera stays";
    auto released = Draw("released");
    EXPECT_LT(At(*released, kWidth / 2, kHeight / 2).r, 200) << "and the player falls out of the view";
}

} // namespace
