// What a cut costs: the worker's slicing and capping per triangle for meshes of about 1k, 10k and 100k
// triangles, with the ratio to a plain copy of the same input and output arrays timed in the same run;
// the outline chaining alone for growing outlines (per segment, against the plain loops, and how the cost
// per segment grows from 64 to 32,768 segments); and the game thread's share (snapshot and pieces).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/CutterInfo.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/CutterObject.h"
#include "MeshSlicing/CutterTarget.h"
#include "MeshSlicing/MeshCut.h"
#include "Reference/ReferenceMeshCut.h"

namespace {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;
using MeshCutter::CutterMesh;
using MeshCutter::CutterPlane;
using MeshCutter::MeshCut;
using Clock = std::chrono::steady_clock;

struct Arrays {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<int>> subMeshes;
};

// A closed latitude-longitude sphere with about `triangles` triangles, optionally skinned.
Arrays SphereArrays(int triangles, bool skinned) {
    const int rings = std::max(3, static_cast<int>(std::sqrt(triangles / 4.0)));
    const int segments = std::max(3, triangles / (2 * (rings - 1)));
    Arrays a;
    a.subMeshes.resize(1);
    auto add = [&](float theta, float phi) {
        const Vector3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        a.vertices.push_back(p);
        a.normals.push_back(p);
        a.uvs.emplace_back(phi, theta);
        if (skinned) a.weights.push_back(BoneWeight{0, 1, 2, 3, 0.4f, 0.3f, 0.2f, 0.1f});
        return static_cast<int>(a.vertices.size()) - 1;
    };
    const float pi = engine::Mathf::PI;
    const int north = add(0, 0);
    std::vector<int> rows;
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) rows.push_back(add(pi * r / rings, 2 * pi * s / segments));
    const int south = add(pi, 0);
    auto at = [&](int r, int s) { return rows[static_cast<std::size_t>(r * segments + (s % segments))]; };
    auto& idx = a.subMeshes[0];
    for (int s = 0; s < segments; ++s) {
        idx.insert(idx.end(), {north, at(0, s + 1), at(0, s)});
        idx.insert(idx.end(), {south, at(rings - 2, s), at(rings - 2, s + 1)});
    }
    for (int r = 0; r + 2 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            idx.insert(idx.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            idx.insert(idx.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    return a;
}

CutterMesh Snapshot(const Arrays& a) { return CutterMesh(a.vertices, a.normals, a.uvs, a.weights, a.subMeshes); }

// A slanted plane through the middle: it crosses on the order of sqrt(triangles) triangles.
const CutterPlane kPlane(Vector3(0.05f, 0.1f, 0.0f), Vector3(0.3f, 1.0f, 0.2f));

template <class T>
std::vector<T> Copy(const std::vector<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

// Copies what a cut reads and what it writes, array by array.
double CopyInputAndOutput(const CutterMesh& in, const std::array<CutterMesh, 2>& out) {
    const auto start = Clock::now();
    auto v = Copy(in.Vertices);
    auto n = Copy(in.Normals);
    auto uv = Copy(in.UVs);
    auto w = Copy(in.BoneWeights);
    auto idx = Copy(in.GetIndices(0));
    benchmark::DoNotOptimize(v.data());
    benchmark::DoNotOptimize(n.data());
    benchmark::DoNotOptimize(uv.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::DoNotOptimize(idx.data());
    for (const CutterMesh& half : out) {
        auto hv = Copy(half.Vertices);
        auto hn = Copy(half.Normals);
        auto huv = Copy(half.UVs);
        auto hw = Copy(half.BoneWeights);
        auto ht = Copy(half.Triangles);
        benchmark::DoNotOptimize(hv.data());
        benchmark::DoNotOptimize(hn.data());
        benchmark::DoNotOptimize(huv.data());
        benchmark::DoNotOptimize(hw.data());
        benchmark::DoNotOptimize(ht.data());
        for (int k = 0; k < half.SubMeshCount(); ++k) {
            auto s = Copy(half.GetIndices(k));
            benchmark::DoNotOptimize(s.data());
        }
    }
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WorkerCut(benchmark::State& state) {
    const bool skinned = state.range(1) != 0;
    const CutterMesh mesh = Snapshot(SphereArrays(static_cast<int>(state.range(0)), skinned));
    const auto triangles = static_cast<double>(mesh.GetIndices(0).size() / 3);
    const auto sample = MeshCut::Cut(mesh, kPlane);
    if (!sample) {
        state.SkipWithError("the plane misses the mesh");
        return;
    }
    double cutSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto halves = MeshCut::Cut(mesh, kPlane);
        benchmark::DoNotOptimize(halves);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        cutSeconds += seconds;
        // Interleaved, so both see the same machine state. The better of two copies: the first one's
        // speed depends on where the allocator puts it after the cut (which memory the cut left hot), the
        // second one's does not.
        const double firstCopy = CopyInputAndOutput(mesh, *sample);
        copySeconds += std::min(firstCopy, CopyInputAndOutput(mesh, *sample));
    }
    state.counters["triangles"] = triangles;
    state.counters["time_per_triangle"] =
        benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ratio_to_copy"] = copySeconds > 0 ? cutSeconds / copySeconds : 0;
}

// One outline of `segments` segments around the unit circle, in shuffled order and direction.
std::vector<Vector3> ShuffledOutline(int segments) {
    std::vector<int> order(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) order[static_cast<std::size_t>(i)] = i;
    std::mt19937 rng(5);
    std::shuffle(order.begin(), order.end(), rng);
    auto ring = [&](int i) {
        const float a = 2 * engine::Mathf::PI * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Vector3(std::cos(a), 0, std::sin(a));
    };
    std::vector<Vector3> points;
    for (int i : order) {
        const bool flip = (rng() & 1) != 0;
        points.push_back(ring(flip ? i + 1 : i));
        points.push_back(ring(flip ? i : i + 1));
    }
    return points;
}

const CutterMesh& CapVictim() {
    static const CutterMesh victim({Vector3()}, {Vector3()}, {Vector2()}, {}, {{}});
    return victim;
}

// Chains and closes one outline with the indexed loops of MeshCut or the plain loops of the reference;
// returns the seconds taken.
template <class Data>
double CapOnce(const std::vector<Vector3>& points) {
    const auto start = Clock::now();
    Data data(CapVictim(), kPlane);
    if constexpr (std::is_same_v<Data, MeshCut::MeshCutData>) {
        data.NewVertices = points;
        data.LeftSide.SubIndices.resize(1);
        data.RightSide.SubIndices.resize(1);
        MeshCut::Capping(data);
        benchmark::DoNotOptimize(data.LeftSide.Vertices.data());
    } else {
        data.newVertices = points;
        data.left.subIndices.resize(1);
        data.right.subIndices.resize(1);
        reference_cut::Capping(data);
        benchmark::DoNotOptimize(data.left.vertices.data());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Chaining and closing one shuffled outline with the indexed loops, against the plain loops (a scan
// over all segments per step, a list of used vertices) timed in the same run: interleaved up to 4096
// segments, and beyond, where the plain loops take about a second, once after the indexed runs.
void Capping(benchmark::State& state) {
    const auto segments = static_cast<int>(state.range(0));
    const std::vector<Vector3> points = ShuffledOutline(segments);
    const bool plainEachIteration = segments <= 4096; // the plain loops are quadratic
    double indexedSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double seconds = CapOnce<MeshCut::MeshCutData>(points);
        state.SetIterationTime(seconds);
        indexedSeconds += seconds;
        if (plainEachIteration) plainSeconds += CapOnce<reference_cut::Data>(points);
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (!plainEachIteration && iterations > 0) plainSeconds = CapOnce<reference_cut::Data>(points) * iterations;
    state.counters["time_per_segment"] = benchmark::Counter(
        static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (plainSeconds > 0) state.counters["ratio_to_plain"] = indexedSeconds / plainSeconds;
}

// Whether the indexed chaining grows with the outline only: its cost per segment at 32,768 segments
// against that at 64 and at 4,096 (1 means linear), all timed in turn in this run, and the same ratio
// for the plain loops at 4,096 against 64 (for scale: they are quadratic); and the indexed loops' cost
// against the plain loops' at 64 and at 4,096 segments. Outlines of 64 segments are timed 64 times in a
// row, by both, so that every size is timed over about as many segments.
void CappingScaling(benchmark::State& state) {
    const std::vector<Vector3> small = ShuffledOutline(64), middle = ShuffledOutline(4096), large = ShuffledOutline(32768);
    double smallSeconds = 0, middleSeconds = 0, largeSeconds = 0, plainSmallSeconds = 0, plainMiddleSeconds = 0;
    for (auto _ : state) {
        double s = 0;
        for (int k = 0; k < 64; ++k) s += CapOnce<MeshCut::MeshCutData>(small);
        const double m = CapOnce<MeshCut::MeshCutData>(middle);
        const double l = CapOnce<MeshCut::MeshCutData>(large);
        state.SetIterationTime(s + m + l);
        smallSeconds += s / 64;
        middleSeconds += m;
        largeSeconds += l;
        double p = 0;
        for (int k = 0; k < 64; ++k) p += CapOnce<reference_cut::Data>(small);
        plainSmallSeconds += p / 64;
        plainMiddleSeconds += CapOnce<reference_cut::Data>(middle);
    }
    state.counters["indexed_per_segment_32768_to_64"] = (largeSeconds / 32768) / (smallSeconds / 64);
    state.counters["indexed_per_segment_32768_to_4096"] = (largeSeconds / 32768) / (middleSeconds / 4096);
    state.counters["plain_per_segment_4096_to_64"] = (plainMiddleSeconds / 4096) / (plainSmallSeconds / 64);
    state.counters["ratio_to_plain_64"] = smallSeconds / plainSmallSeconds;
    state.counters["ratio_to_plain_4096"] = middleSeconds / plainMiddleSeconds;
}

std::shared_ptr<engine::Mesh> EngineMesh(const Arrays& a) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(a.vertices);
    mesh->SetNormals(a.normals);
    mesh->SetUVs(a.uvs);
    mesh->SetTriangles(a.subMeshes[0]);
    return mesh;
}

// A static target of about `triangles` triangles in the current runtime, with a cut ready to be built
// into pieces again and again.
class PieceSetup {
public:
    explicit PieceSetup(int triangleCount) : arrays(SphereArrays(triangleCount, false)) {
        engine::SceneObject* object = engine::SceneObject::Create("Ball");
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(EngineMesh(arrays));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::make_shared<engine::Material>()});
        target = object->AddComponent<MeshCutter::CutterTarget>();
        target->SetMesh(&object->transform());
        info.CutterTarget = engine::Handle<MeshCutter::ICutterTarget>(target, target);
        info.CutterPlane = kPlane;
        info.AutoDestroyTarget = false;
        info.CutterObject = std::make_unique<MeshCutter::CutterObject>(*target, false); // makes the object's own mesh
        halves = MeshCut::Cut(*info.CutterObject, kPlane);
        info.CutterCallback = [this](bool, const std::vector<engine::Handle<engine::SceneObject>>& p,
                                     const std::optional<CutterPlane>&, const std::any&) { pieces = p; };
        triangles = static_cast<double>(arrays.subMeshes[0].size() / 3);
    }

    /// Seconds of the snapshot as a cut starts.
    double TimeSnapshot() {
        const auto start = Clock::now();
        auto snapshot = std::make_unique<MeshCutter::CutterObject>(*target, false);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::swap(info.CutterObject, snapshot);
        return seconds;
    }
    /// Seconds of building the two pieces from fresh halves (their copy is not timed); the pieces are
    /// freed afterwards, outside the timing.
    double TimePieces(engine::Runtime& runtime) {
        info.CutterMeshes = halves; // the build consumes them
        const auto start = Clock::now();
        MeshCutter::Cutter::CreateCuttedObjects(info);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& piece : pieces) engine::Object::Destroy(piece->parent());
        runtime.Step(1.0f / 60.0f);
        return seconds;
    }

    Arrays arrays;
    MeshCutter::CutterTarget* target = nullptr;
    MeshCutter::CutterInfo info;
    std::optional<std::array<CutterMesh, 2>> halves;
    std::vector<engine::Handle<engine::SceneObject>> pieces;
    double triangles = 0;
};

engine::RuntimeOptions BenchRuntimeOptions() {
    engine::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    return options;
}

// The game thread's share of a cut of a static target: the snapshot as the cut starts, and building the
// two pieces (objects, engine meshes, renderers) once the halves are back.
void GameThreadCut(benchmark::State& state) {
    engine::Runtime runtime(BenchRuntimeOptions());
    PieceSetup setup(static_cast<int>(state.range(0)));
    double snapshotSeconds = 0, piecesSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const double snapshotTime = setup.TimeSnapshot();
        const double piecesTime = setup.TimePieces(runtime);
        state.SetIterationTime(snapshotTime + piecesTime);
        snapshotSeconds += snapshotTime;
        piecesSeconds += piecesTime;
        copySeconds += CopyInputAndOutput(setup.info.CutterObject->CutterMesh, *setup.halves);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["triangles"] = setup.triangles;
    state.counters["snapshot_us"] = snapshotSeconds / n * 1e6;
    state.counters["pieces_us"] = piecesSeconds / n * 1e6;
    state.counters["ratio_to_copy"] = copySeconds > 0 ? (snapshotSeconds + piecesSeconds) / copySeconds : 0;
}

// Whether piece construction grows with the pieces' size only: the cost at 100k triangles against ten
// times the cost at 10k, both timed in turn in this run (1 means linear).
void PieceConstructionScaling(benchmark::State& state) {
    engine::Runtime runtime(BenchRuntimeOptions());
    PieceSetup small(10000), large(100000);
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        const double s = small.TimePieces(runtime);
        const double l = large.TimePieces(runtime);
        state.SetIterationTime(s + l);
        smallSeconds += s;
        largeSeconds += l;
    }
    state.counters["ratio_100k_to_10x_10k"] = largeSeconds / (10.0 * smallSeconds);
}

} // namespace

BENCHMARK(WorkerCut)
    ->ArgNames({"triangles", "skinned"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(GameThreadCut)
    ->ArgName("triangles")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PieceConstructionScaling)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Capping)->RangeMultiplier(8)->Range(64, 32768)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CappingScaling)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
