/*
 * Checks what the content loader makes of the repository's models: skins, clips, axes, closed
 * surfaces and materials. Each test loads a model through the fixture, instantiates it where
 * transforms matter, and compares the result with what the engine expects. Parts of a model are
 * also fetched by path, written as the model's path, a # and the part's name, and must be the very
 * objects that the model holds. The axis test adds a small hand-written glTF file, whose converted
 * coordinates can be worked out by hand.
 */
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Engine/Content/GltfLoader.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Render/Texture.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;
using content_tests::ContentTest;

namespace {
// The clips the player must have. A missing one fails the test, while an extra clip in the model
// goes unnoticed.
const std::vector<std::string> kPlayerClips = {"Idle",   "Run",    "RunAttackRight", "RunAttackLeft", "KnockBack", "Whirlslash",
                                               "Combo1", "Combo2", "Combo3",         "Fall",          "Dance"};

// Gives null both when there is no skinned renderer and when there are several, so the caller's
// null check also proves that the figure has exactly one body.
SkinnedMeshRenderer* BodyOf(SceneObject& root) {
    auto renderers = root.GetComponentsInChildren<SkinnedMeshRenderer>(true);
    return renderers.size() == 1 ? renderers.front() : nullptr;
}
} // namespace

using Models = ContentTest;

// Runs the same checks over the enemies and the player: one skin, one bind pose for each joint,
// one set of weights for each vertex, and clips whose bone paths exist in the instantiated figure.
TEST_F(Models, FiguresLoadWithSkinsBindPosesWeightsAndClips) {
    std::vector<std::string> figures = content_tests::Enemies();
    figures.push_back("Models/Player");
    for (const auto& path : figures) {
        SCOPED_TRACE(path);
        auto model = LoadModel(path);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->skins.size(), 1u);
        EXPECT_GE(model->skins[0].joints.size(), 15u);
        SceneObject* figure = model->Instantiate();
        SkinnedMeshRenderer* body = BodyOf(*figure);
        ASSERT_NE(body, nullptr);
        const auto& mesh = *body->sharedMesh();
        ASSERT_EQ(mesh.bindposes().size(), model->skins[0].joints.size());
        ASSERT_EQ(mesh.boneWeights().size(), mesh.vertices().size());
        // Weights that did not add up to 1 would scale the vertex toward or away from the origin
        // when the bones move it.
        for (const auto& w : mesh.boneWeights())
            ASSERT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f, 1e-6f);
        for (const auto& bone : body->bones()) EXPECT_TRUE(bone);
        EXPECT_GE(mesh.subMeshCount(), 2) << "skin, clothes and accents in their own colours";
        // The bind poses undo the bones' rest pose: baked in the rest pose, the body is the mesh itself.
        Mesh baked;
        body->BakeMesh(baked);
        // Compares every 97th vertex, 0, 97, 194 and so on, as a sample of the whole mesh.
        for (std::size_t i = 0; i < mesh.vertices().size(); i += 97)
            ASSERT_TRUE(baked.vertices()[i] == mesh.vertices()[i]) << "vertex " << i;

        const std::vector<std::string> clips =
            path == "Models/Player" ? kPlayerClips : std::vector<std::string>{"Idle", "Walk"};
        for (const auto& name : clips) {
            auto clip = model->FindClip(name);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->assetPath, path + "#" + name);
            EXPECT_GT(clip->length, 0.2f) << name;
            for (const auto& bone : clip->bones) EXPECT_NE(figure->Find(bone.path), nullptr) << name << " " << bone.path;
            // Compares pointers: loading the clip by its path must give the clip the model already
            // holds and not a second copy.
            EXPECT_EQ(AssetDatabase::Load<AnimationClip>(path + "#" + name), clip);
        }
        // Both lists contain Idle, and the loop above ends the test if a clip is missing, so the
        // pointer is not null here.
        EXPECT_TRUE(model->FindClip("Idle")->loop);
    }
}

// Finding the blade by its full path also fixes the names and nesting of the arm's nodes, on which
// the clip tests rely too.
TEST_F(Models, ThePlayersBladeIsItsOwnObjectInTheRightHandLyingInItsSwingPlane) {
    SceneObject* player = LoadModel("Models/Player")->Instantiate();
    SceneObject* blade = player->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade");
    ASSERT_NE(blade, nullptr);
    auto* filter = blade->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    // The blade runs along its +z; its +y, the swing plane's normal, is the flat's thin axis.
    const Vector3 size = filter->sharedMesh()->bounds().size();
    EXPECT_GT(size.z, 0.6f);
    EXPECT_LT(size.y, size.x);
    EXPECT_LT(size.y, 0.05f);
    EXPECT_TRUE(filter->sharedMesh()->bounds().center == Vector3::zero()) << "the blade object sits at the blade's centre";
}

TEST_F(Models, AxesAndHandednessConvertOnceTheRightHandIsOnTheRightAndTheFrontInFront) {
    // The generated player: right hand on +x, blade and face toward +z, as the engine expects.
    SceneObject* player = LoadModel("Models/Player")->Instantiate();
    // The margins of 0.1 and 0.3 make sure that the hands and blade lie clearly on their side, not
    // merely off zero by rounding.
    EXPECT_GT(player->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR")->transform().position().x, 0.1f);
    EXPECT_LT(player->Find("Hips/Spine/Chest/UpperArmL/LowerArmL/HandL")->transform().position().x, -0.1f);
    EXPECT_GT(player->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade")->transform().position().z, 0.3f);

    // A hand-written file in glTF's own axes: a triangle at +x (the model's left) facing glTF's +z,
    // under a node turned 90 degrees about +y (its front turned to glTF's +x) and moved to (1, 2, 3).
    const float positions[9] = {1, 0, 0, 2, 0, 0, 1, 1, 0};
    // The fourth index only pads the data to a multiple of four bytes; the buffer view covers the
    // first three, 6 bytes.
    const std::uint16_t indices[4] = {0, 1, 2, 0};
    std::vector<std::uint8_t> buffer(sizeof positions + sizeof indices);
    std::memcpy(buffer.data(), positions, sizeof positions);
    std::memcpy(buffer.data() + sizeof positions, indices, sizeof indices);
    // A quarter turn about y is the quaternion (0, sin 45°, 0, cos 45°), and both values are the
    // root of one half.
    const float half = std::sqrt(0.5f);
    // The file lists its scenes but names no default one, so it must load without that entry.
    nlohmann::json file = {
        {"asset", {{"version", "2.0"}}},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Marker"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"rotation", {0, half, 0, half}}}}},
        {"meshes", {{{"name", "Marker"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {1, 0, 0}}, {"max", {2, 1, 0}}},
                       {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}, {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + content_tests::Base64(buffer)}}}}};
    const std::string text = file.dump();
    auto model = GltfLoader::LoadFromMemory(std::vector<std::uint8_t>(text.begin(), text.end()), "marker.gltf", data.path(), data.path());
    const auto& mesh = *model->meshes[0];
    EXPECT_TRUE(mesh.vertices()[0] == Vector3(-1, 0, 0)) << "the model's left is the engine's -x";
    // Mirroring x alone would turn the face over: the edges (1, 0, 0) and (0, 1, 0) have the cross
    // product +z, but (-1, 0, 0) and (0, 1, 0) give -z. The triangle's corner order must therefore
    // be reversed along with the mirroring.
    const auto& t = mesh.GetIndices(0);
    const Vector3 facing = Vector3::Cross(mesh.vertices()[t[1]] - mesh.vertices()[t[0]], mesh.vertices()[t[2]] - mesh.vertices()[t[0]]);
    EXPECT_GT(facing.z, 0.0f) << "a face toward glTF's +z faces the engine's +z";
    SceneObject* marker = model->Instantiate();
    // The translation (1, 2, 3) is mirrored in x just as the vertices are.
    EXPECT_TRUE(marker->transform().position() == Vector3(-1, 2, 3));
    // The quarter turn takes glTF's +z to its +x, which is the engine's -x.
    EXPECT_TRUE(marker->transform().forward() == Vector3(-1, 0, 0)) << "turned toward the model's left";
    // The third corner is at height 1 and the node at height 2; a turn about y leaves heights
    // alone, so the sum is 3.
    EXPECT_NEAR(marker->transform().TransformPoint(mesh.vertices()[2]).y, 3.0f, 1e-5f);
}

TEST_F(Models, SliceablePropsAreClosedAndFaceOutward) {
    for (const auto& path : content_tests::Props()) {
        SCOPED_TRACE(path);
        auto model = LoadModel(path);
        ASSERT_EQ(model->meshes.size(), 1u);
        const auto& mesh = *model->meshes[0];
        std::vector<std::vector<int>> subMeshes;
        // The sub-meshes are checked together, because an edge may have one of its triangles in
        // one sub-mesh and the other in the next.
        for (int k = 0; k < mesh.subMeshCount(); ++k) subMeshes.push_back(mesh.GetIndices(k));
        EXPECT_EQ(content_tests::OpenEdges(mesh.vertices(), subMeshes), "");
        // The sign tells outward from inward faces only for a closed surface, which the line
        // before checks.
        EXPECT_GT(content_tests::SignedVolume(mesh.vertices(), subMeshes), 0.0);
        // Each sub-mesh needs its own entry in the mesh's list of materials.
        EXPECT_EQ(static_cast<std::size_t>(mesh.subMeshCount()), model->meshMaterials[0].size());
    }
}

TEST_F(Models, StagePiecesShowTheirTileTextureFromTheTexturesFolder) {
    auto model = LoadModel("Models/Stage/Tile");
    auto tiles = model->FindMaterial("StageTiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->mainTexture, nullptr);
    EXPECT_EQ(tiles->mainTexture->width(), 64);
    // The placeholder is a texture too, so the null check above would not notice that it stood in
    // for the real one.
    EXPECT_NE(tiles->mainTexture, Texture::Placeholder());
    EXPECT_EQ(AssetDatabase::Load<Material>("Models/Stage/Tile#StageTiles"), tiles);
    // A material with a file of its own is loaded by its plain path, without a # part.
    EXPECT_EQ(AssetDatabase::Load<Material>("Materials/CutFace")->name, "CutFace");
}
