// The scene renderer's CPU time per frame for a crowded level drawn offscreen: 100 skinned
// characters (one shared mesh of 12 bones, posed on the GPU) and 500 static meshes (5 meshes x 4
// materials), with the number of draw calls. The reference, measured in the same run, is the
// plain CPU work any renderer of this scene must do: every renderer's world matrix and every
// character's skin matrices, gathered into arrays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/OffscreenContext.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

// Figure makes this many boxes, weights and bindposes, and Build hangs this many bones on each
// character, so the bone indices stored in the mesh match the list given to SetBones.
constexpr int kBones = 12;

// A box of `size` at `offset` (24 vertices, outward faces).
void AddBox(std::vector<Vector3>& vertices, std::vector<Vector3>& normals, std::vector<int>& triangles, Vector3 size,
            Vector3 offset) {
    // Each row is a normal and two edge directions u and v, ordered so that u cross v gives the
    // normal: for the first row, y cross z is x. Swapping u and v in a row would reverse the
    // winding of that face.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const Vector3 h = size * 0.5f;
    for (const auto& f : faces) {
        // Indices are offset by the vertices already present, which lets Figure append several
        // boxes to the same arrays.
        const int base = static_cast<int>(vertices.size());
        // Corners run around the face at -u-v, +u-v, +u+v and -u+v with coordinates of plus or
        // minus one; the half size h then scales them.
        const Vector3 corners[4] = {f[0] - f[1] - f[2], f[0] + f[1] - f[2], f[0] + f[1] + f[2], f[0] - f[1] + f[2]};
        for (const Vector3& c : corners) {
            vertices.push_back(offset + Vector3(c.x * h.x, c.y * h.y, c.z * h.z));
            // The four corners of a face share its normal, which is why corners aren't shared
            // between faces.
            normals.push_back(f[0]);
        }
        // Splits the quad along the diagonal from corner 1 to corner 3, and both triangles wind
        // the same way around the normal.
        for (int i : {0, 1, 3, 1, 2, 3}) triangles.push_back(base + i);
    }
}

std::shared_ptr<Mesh> Box(Vector3 size) {
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    AddBox(vertices, normals, triangles, size, Vector3::zero());
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    return mesh;
}

// A stack of kBones boxes, box i riding bone i.
std::shared_ptr<Mesh> Figure() {
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    std::vector<BoneWeight> weights;
    std::vector<Matrix4x4> bindposes;
    for (int i = 0; i < kBones; ++i) {
        const std::size_t before = vertices.size();
        // Box i spans heights 0.15 * i to 0.15 * (i + 1): box 3 is centred at 0.525 and reaches
        // from 0.45 to 0.60, so the stack has no gaps.
        AddBox(vertices, normals, triangles, {0.4f, 0.15f, 0.3f}, {0, 0.15f * i + 0.075f, 0});
        // Only the vertices just appended are bound, each with full weight to bone i, which keeps
        // weights parallel to vertices.
        for (std::size_t v = before; v < vertices.size(); ++v) {
            BoneWeight w;
            w.boneIndex0 = i;
            w.weight0 = 1.0f;
            weights.push_back(w);
        }
        // Undoes the rest height of bone i, so box i turns about its own lower end. The 0.15 has
        // to agree with the bone spacing in Build, or the unrotated figure would be pulled out of
        // shape.
        bindposes.push_back(Matrix4x4::Translate({0, -0.15f * i, 0}));
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(bindposes);
    return mesh;
}

// Plain pointers into the scene, owning nothing; animated holds the bones character by character,
// 1,200 in all.
struct Crowd {
    std::vector<SkinnedMeshRenderer*> characters;
    std::vector<Transform*> animated;
    std::vector<Renderer*> statics;
};

// Creates objects in the current scene, so CrowdFrame constructs the Runtime first.
Crowd Build() {
    Crowd crowd;
    auto* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 18, -30});
    camera->transform().LookAt({0, 0, 8});
    camera->AddComponent<Camera>();
    auto* sun = SceneObject::Create("Sun");
    sun->transform().SetForward(Vector3(0.3f, -1.0f, 0.5f).normalized());
    sun->AddComponent<Light>();

    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<Material>();
        m->color = Color(0.2f + 0.2f * i, 0.5f, 0.8f - 0.15f * i);
        materials.push_back(m);
    }
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 5; ++i) meshes.push_back(Box({0.5f + 0.3f * i, 0.4f, 0.6f}));
    // Rows of 25 props, 1.6 apart. Mesh i % 5 and material (i / 5) % 4 run through all 20 pairs
    // every 20 props, so each pair occurs 25 times; prop 7 gets mesh 2 and material 1.
    for (int i = 0; i < 500; ++i) {
        auto* object = SceneObject::Create("Prop");
        object->transform().SetPosition({(i % 25) * 1.6f - 19.0f, 0.2f, (i / 25) * 1.6f - 8.0f});
        object->AddComponent<MeshFilter>()->SetSharedMesh(meshes[static_cast<std::size_t>(i % 5)]);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({materials[static_cast<std::size_t>((i / 5) % 4)]});
        crowd.statics.push_back(renderer);
    }
    auto figure = Figure();
    auto skin = std::make_shared<Material>();
    skin->color = Color(0.9f, 0.6f, 0.4f);
    for (int i = 0; i < 100; ++i) {
        auto* body = SceneObject::Create("Character");
        body->transform().SetPosition({(i % 10) * 3.0f - 13.5f, 0.5f, (i / 10) * 3.0f - 6.0f});
        std::vector<Handle<Transform>> bones;
        Transform* parent = &body->transform();
        // Each bone is the child of the one before, so a rotation low in the chain carries
        // everything above it.
        for (int b = 0; b < kBones; ++b) {
            auto* bone = SceneObject::Create("Bone", parent);
            bone->transform().SetLocalPosition({0, b == 0 ? 0.0f : 0.15f, 0});
            bones.emplace_back(&bone->transform());
            crowd.animated.push_back(&bone->transform());
            parent = &bone->transform();
        }
        auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(figure);
        renderer->SetBones(bones);
        renderer->SetSharedMaterials({skin});
        crowd.characters.push_back(renderer);
    }
    return crowd;
}

// Swings each bone up to 8 degrees about its local z axis. The phase grows by 0.3 radians per bone
// across the whole crowd, so neighbouring characters hold different poses.
void Animate(Crowd& crowd, int frame) {
    for (std::size_t i = 0; i < crowd.animated.size(); ++i)
        crowd.animated[i]->SetLocalRotation(Quaternion::Euler(0, 0, 8.0f * std::sin(0.1f * frame + 0.3f * static_cast<float>(i))));
}

void CrowdFrame(benchmark::State& state) {
    RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    Runtime runtime(options);
    std::unique_ptr<OffscreenContext> context;
    try {
        context = std::make_unique<OffscreenContext>(270, 480);
    } catch (const std::exception& e) {
        // A context that can't be created marks this benchmark as skipped with the reason, instead
        // of letting the exception end the program.
        state.SkipWithError(e.what());
        return;
    }
    Screen::SetSize(270, 480);
    SceneRenderer renderer(*context);
    renderer.SetShadowMapSize(1024);
    Crowd crowd = Build();
    runtime.Step(1.0f / 60.0f);
    // This first frame is drawn and finished before the loop, keeping its one-time work out of the
    // measurements.
    renderer.Render(); // uploads
    context->Finish();

    int frame = 0;
    double renderSeconds = 0;
    using Clock = std::chrono::steady_clock;
    // Two clocks run here: the benchmark's own, paused around Animate and Finish, and
    // renderSeconds, which brackets Render alone and feeds the counters.
    for (auto _ : state) {
        state.PauseTiming();
        Animate(crowd, ++frame);
        state.ResumeTiming();
        const auto start = Clock::now();
        renderer.Render();
        renderSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        // Waiting here also keeps one frame's outstanding drawing from running on into the next
        // timed Render.
        context->Finish(); // the software rasteriser's own time is not the renderer's
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["objects"] = static_cast<double>(crowd.characters.size() + crowd.statics.size());

    // Reference: the matrices every renderer of this scene has to gather, as plain loops.
    std::vector<Matrix4x4> gathered;
    std::vector<Matrix4x4> skin;
    std::vector<char> valid;
    const auto start = Clock::now();
    // Repeats as often as the measured loop ran, so the two totals can be divided directly.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        // Clearing keeps the capacity, so later passes don't pay for growing the array again.
        gathered.clear();
        for (Renderer* r : crowd.statics) gathered.push_back(r->transform().localToWorldMatrix());
        for (SkinnedMeshRenderer* c : crowd.characters) {
            // The same two buffers serve every character, so the matrices are copied out before
            // the next call.
            c->WorldSkinMatrices(skin, valid);
            gathered.insert(gathered.end(), skin.begin(), skin.end());
        }
        // Keeps the compiler from discarding the gathering as unused work.
        benchmark::DoNotOptimize(gathered.data());
    }
    const double reference = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_ms_per_frame"] = renderSeconds * 1000.0 / static_cast<double>(state.iterations());
    // Total over total: 2 s of rendering against 0.5 s of gathering gives 4. A zero reference
    // yields 0 rather than a division by zero.
    state.counters["ratio_to_matrix_gathering"] = reference > 0 ? renderSeconds / reference : 0;
}

} // namespace

BENCHMARK(CrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
