// 10,000 running tweens advanced per frame by the tween system, with a plain loop that
// interpolates the same values through the same setters as the reference measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Tween/Tweens.h"

namespace {

engine::RuntimeOptions BenchOptions() {
    engine::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    return options;
}

constexpr int kTweens = 10000;

void RunningTweens(benchmark::State& state) {
    engine::Runtime runtime(BenchOptions());
    std::vector<float> values(kTweens, 0.0f);
    std::vector<std::shared_ptr<engine::Tween>> tweens;
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        auto tween = engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 100.0f, 2.0f);
        tween->SetLoops(-1).SetEase(engine::Ease::Linear);
        tweens.push_back(tween);
    }
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);

    // Reference: the same setters with the same linear progress, no tween system.
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        setters.emplace_back([value](float v) { *value = v; });
    }
    using Clock = std::chrono::steady_clock;
    float elapsed = 0.0f;
    auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        elapsed += 1.0f / 60.0f;
        const float t = std::fmod(elapsed, 2.0f) / 2.0f;
        for (auto& set : setters) set(100.0f * t);
        benchmark::ClobberMemory();
    }
    const double reference = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) runtime.Step(1.0f / 60.0f);
    const double system = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["ratio_to_plain_setters"] = reference > 0 ? system / reference : 0;
    state.counters["tweens"] = engine::Tweens::ActiveCount();
}

} // namespace

BENCHMARK(RunningTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
