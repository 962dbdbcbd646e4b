// One fixed physics step of a world of resting boxes, through the engine's physics and with Bullet
// alone on the same world in the same run (ratio_to_bullet); and 1,000 masked ray casts, the same
// way. The engine's step includes its frame (no behaviours), the take-up of transforms, the
// write-back and the contact bookkeeping.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStage = 24;
constexpr float kSpacing = 1.5f;

engine::RuntimeOptions BenchOptions() {
    engine::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    return options;
}

int Side(int count) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))); }

engine::Vector3 Place(int i, int count) {
    int side = Side(count);
    float half = static_cast<float>(side) * kSpacing * 0.5f;
    return {static_cast<float>(i % side) * kSpacing - half, 0.5f, static_cast<float>(i / side) * kSpacing - half};
}

// The same scene in the engine: a floor on the Stage layer and `count` unit boxes resting on it.
struct EngineWorld {
    explicit EngineWorld(int count) : runtime(BenchOptions()) {
        float size = static_cast<float>(Side(count)) * kSpacing + 20.0f;
        auto* floor = engine::SceneObject::Create("Floor");
        floor->SetLayer(kStage);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        for (int i = 0; i < count; ++i) {
            auto* box = engine::SceneObject::Create("Box");
            box->transform().SetPosition(Place(i, count));
            box->AddComponent<engine::BoxCollider>();
            box->AddComponent<engine::Rigidbody>();
        }
    }
    void Step() { runtime.Step(kStep); }
    engine::Runtime runtime;
};

// The same scene with Bullet alone: like the engine's colliders, every box has a shape of its own.
struct BulletWorld {
    explicit BulletWorld(int count)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        float size = static_cast<float>(Side(count)) * kSpacing + 20.0f;
        floorShape = std::make_unique<btBoxShape>(btVector3(size / 2, 0.5f, size / 2));
        AddBody(*floorShape, 0.0f, btVector3(0, -0.5f, 0), 1 << kStage);
        for (int i = 0; i < count; ++i) {
            engine::Vector3 p = Place(i, count);
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            AddBody(*boxes.back(), 1.0f, btVector3(p.x, p.y, p.z), 1 << 0);
        }
    }
    ~BulletWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void AddBody(btCollisionShape& shape, float mass, btVector3 position, int group) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &shape, inertia)));
        world.addRigidBody(bodies.back().get(), group, -1);
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btBoxShape> floorShape;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Both worlds take the same steps in turn, so they go through the same history; each step is
// timed on its own and the benchmark's time is the engine's. Phase 0: the first second after the
// boxes are placed on the floor, all awake (the worlds are built anew every 50 steps, untimed).
// Phase 1: after four seconds, when the boxes have gone to sleep.
void PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool resting = state.range(1) != 0;
    std::unique_ptr<EngineWorld> engineWorld;
    std::unique_ptr<BulletWorld> bulletWorld;
    int age = 0;
    auto fresh = [&] {
        engineWorld.reset();
        bulletWorld.reset();
        engineWorld = std::make_unique<EngineWorld>(count);
        bulletWorld = std::make_unique<BulletWorld>(count);
        age = 0;
        for (int i = 0; i < (resting ? 200 : 1); ++i) engineWorld->Step(), bulletWorld->Step();
    };
    fresh();
    double engineTime = 0, bulletTime = 0;
    for (auto _ : state) {
        if (!resting && age == 50) fresh();
        ++age;
        auto start = Clock::now();
        engineWorld->Step();
        double engineStep = Seconds(start);
        start = Clock::now();
        bulletWorld->Step();
        bulletTime += Seconds(start);
        engineTime += engineStep;
        state.SetIterationTime(engineStep);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bullet_us"] = bulletTime / n * 1e6;
    state.counters["ratio_to_bullet"] = bulletTime > 0 ? engineTime / bulletTime : 0;
}

// 1,000 rays straight down over the boxes, masked to the Stage layer, so each passes the box it
// starts above and hits the floor.
void MaskedRaycasts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    EngineWorld engineWorld(count);
    BulletWorld bulletWorld(count);
    for (int i = 0; i < 5; ++i) engineWorld.Step(), bulletWorld.Step();
    std::vector<engine::Vector3> origins;
    for (int i = 0; i < 1000; ++i) origins.push_back(Place(i % count, count) + engine::Vector3(0.1f, 4.5f, 0.1f));
    double engineTime = 0, bulletTime = 0;
    int hits = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (auto& o : origins) hits += engine::Physics::Raycast(o, {0, -1, 0}, 10.0f, 1 << kStage);
        engineTime += Seconds(start);
        start = Clock::now();
        for (auto& o : origins) {
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 10.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_collisionFilterMask = 1 << kStage;
            bulletWorld.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
        bulletTime += Seconds(start);
    }
    benchmark::DoNotOptimize(hits);
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bullet_us"] = bulletTime / n * 1e6;
    state.counters["ratio_to_bullet"] = bulletTime > 0 ? engineTime / bulletTime : 0;
}

} // namespace

BENCHMARK(PhysicsStep)
    ->ArgNames({"bodies", "resting"})
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MaskedRaycasts)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
