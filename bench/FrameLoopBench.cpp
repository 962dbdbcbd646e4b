// The frame loop's own cost per updated component per frame, with a plain loop of virtual calls
// over the same components as the reference measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

engine::RuntimeOptions BenchOptions() {
    engine::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    return options;
}

void FrameLoop(benchmark::State& state) {
    engine::Runtime runtime(BenchOptions());
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Behaviour*> behaviours;
    for (int i = 0; i < count; ++i) behaviours.push_back(engine::SceneObject::Create("spinner")->AddComponent<Spinner>());
    runtime.Step(1.0f / 60.0f); // Start runs once
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // Reference in the same run: the same number of frames as plain virtual Update calls.
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        for (auto* b : behaviours) b->Update();
        benchmark::ClobberMemory();
    }
    double reference = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) runtime.Step(1.0f / 60.0f);
    double loop = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["ratio_to_plain_calls"] = reference > 0 ? loop / reference : 0;
}

} // namespace

BENCHMARK(FrameLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
