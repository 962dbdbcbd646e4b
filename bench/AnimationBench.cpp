// Sampling and blending 100 characters of 20 bones, two states each (a cross-fade), per frame,
// with a plain loop that interpolates the same key arrays into the same bones as the reference
// measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace {

engine::RuntimeOptions BenchOptions() {
    engine::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    return options;
}

// The clips, the scene chains and PlainBlend's loop all use kBones and must agree on it.
constexpr int kCharacters = 100;
constexpr int kBones = 20;
constexpr int kKeys = 30;

// A looping clip over bones "B0" .. "B19" (a chain), 30 keys a track.
std::shared_ptr<engine::AnimationClip> MakeClip(float phase) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 1.0f;
    clip->loop = true;
    std::string path;
    for (int b = 0; b < kBones; ++b) {
        // The path grows by one level per bone: "B0", then "B0/B1", and so on. It has to match the
        // names and nesting of the objects created under each character root.
        path += (b ? "/B" : "B") + std::to_string(b);
        engine::BoneCurves bone;
        bone.path = path;
        for (int k = 0; k < kKeys; ++k) {
            // Dividing by kKeys - 1 puts the first key at 0 and the last at exactly 1, the clip's
            // length.
            const float t = static_cast<float>(k) / (kKeys - 1);
            bone.translation.times.push_back(t);
            // One sine period spans the clip, so its ends nearly meet when it loops; `phase` makes
            // the two clips differ.
            bone.translation.values.push_back({0.0f, 1.0f, 0.1f * std::sin(t * 6.28f + phase)});
            bone.rotation.times.push_back(t);
            bone.rotation.values.push_back(engine::Quaternion::Euler(20.0f * std::sin(t * 6.28f + phase), 0, 0));
        }
        clip->bones.push_back(std::move(bone));
    }
    return clip;
}

// The reference: binary search and interpolation of the same arrays, blended by the same
// weights, written to the same transforms.
void PlainBlend(const engine::AnimationClip& a, const engine::AnimationClip& b, float time, float weight,
                const std::vector<std::vector<engine::Transform*>>& bones) {
    for (const auto& chain : bones) {
        for (int i = 0; i < kBones; ++i) {
            const auto& ta = a.bones[static_cast<std::size_t>(i)];
            const auto& tb = b.bones[static_cast<std::size_t>(i)];
            // One key search serves both clips and both tracks. That holds only because MakeClip
            // gives every track the same times.
            const auto& times = ta.translation.times;
            const std::size_t k = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
            // k1 is the first key after `time`, held to the last key, and k0 the one before it.
            // With 30 keys, time 0.5 falls at 14.5 key steps, giving k0 = 14, k1 = 15 and s of
            // about 0.5.
            const std::size_t k1 = std::min(k, times.size() - 1), k0 = k1 ? k1 - 1 : 0;
            const float s = times[k1] > times[k0] ? (time - times[k0]) / (times[k1] - times[k0]) : 0.0f;
            const engine::Vector3 pa = engine::Vector3::LerpUnclamped(ta.translation.values[k0], ta.translation.values[k1], s);
            const engine::Vector3 pb = engine::Vector3::LerpUnclamped(tb.translation.values[k0], tb.translation.values[k1], s);
            const engine::Quaternion ra = engine::Quaternion::SlerpUnclamped(ta.rotation.values[k0], ta.rotation.values[k1], s);
            const engine::Quaternion rb = engine::Quaternion::SlerpUnclamped(tb.rotation.values[k0], tb.rotation.values[k1], s);
            chain[static_cast<std::size_t>(i)]->SetLocalPosition(engine::Vector3::LerpUnclamped(pa, pb, weight));
            chain[static_cast<std::size_t>(i)]->SetLocalRotation(engine::Quaternion::Slerp(ra, rb, weight));
        }
    }
}

// Times the animation players under the benchmark loop, then runs the plain loop and the players
// once more for the same number of iterations with its own clock, to report their ratio.
void SampleAndBlend(benchmark::State& state) {
    engine::Runtime runtime(BenchOptions());
    auto walk = MakeClip(0.0f);
    auto run = MakeClip(1.0f);
    std::vector<engine::AnimationPlayer*> players;
    std::vector<std::vector<engine::Transform*>> bones;
    for (int c = 0; c < kCharacters; ++c) {
        auto* root = engine::SceneObject::Create("Character");
        std::vector<engine::Transform*> chain;
        engine::Transform* parent = &root->transform();
        for (int b = 0; b < kBones; ++b) {
            parent = &engine::SceneObject::Create("B" + std::to_string(b), parent)->transform();
            chain.push_back(parent);
        }
        bones.push_back(chain);
        auto* player = root->AddComponent<engine::AnimationPlayer>();
        player->Play(walk);
        player->Play(run, 1.0f);
        player->Evaluate(0.5f); // halfway through the fade
        // Both weights are set to the 0.5 that PlainBlend is given. The states are dereferenced
        // unchecked, so both clips must have been played before.
        player->TryGetState(engine::AnimationKey(run.get()))->SetWeight(0.5f);
        player->TryGetState(engine::AnimationKey(walk.get()))->SetWeight(0.5f);
        players.push_back(player);
    }
    auto frame = [&] {
        for (auto* p : players) p->Evaluate(1.0f / 60.0f);
    };
    // One frame runs ahead of the timed loop, so first-use work is not measured.
    frame();
    for (auto _ : state) frame();

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    float time = 0.0f;
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        // Wraps at 1.0, the length of the clips, because PlainBlend does no looping itself.
        time = std::fmod(time + 1.0f / 60.0f, 1.0f);
        PlainBlend(*walk, *run, time, 0.5f, bones);
        // Makes the compiler treat the written transforms as observed, so the work is not
        // optimized away.
        benchmark::ClobberMemory();
    }
    const double reference = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) frame();
    const double player = std::chrono::duration<double>(Clock::now() - start).count();
    // Above 1 the players are slower than the plain loop: 3 ms against 2 ms gives 1.5. A reference
    // time of zero reports 0 instead of dividing.
    state.counters["ratio_to_plain_interpolation"] = reference > 0 ? player / reference : 0;
    // Counts each bone once per clip: 100 * 20 * 2 = 4000 samples a frame.
    state.counters["bones_per_frame"] = kCharacters * kBones * 2;
}

} // namespace

BENCHMARK(SampleAndBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
