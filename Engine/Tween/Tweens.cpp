/*
 * Builds tweens from a getter, a setter and an end value, and drives them once per frame. The
 * public factories go through Start, which wraps the functions in a ValueTween and adds it to the
 * current runtime's TweenSystem; that system's Tick then calls Advance and sweeps out killed
 * tweens. Tweens on a Transform capture a Handle and pass an alive test, so the base class can
 * kill them once the target is gone.
 */
#include "Engine/Tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"

namespace engine {

/// The running tweens of one runtime, advanced once per frame in the update phase. The phase
/// handler owns the system, so it goes with its runtime. Game thread.
class TweenSystem {
public:
    // Finds the current runtime's system, or makes and registers one on first use.
    static TweenSystem& Current() {
        Runtime& runtime = Runtime::Current();
        auto& entries = Entries();
        // Expired entries go before addresses are compared, since a new runtime may sit at the
        // address of a freed one.
        std::erase_if(entries, [](const auto& e) { return e.second.expired(); });
        for (auto& [owner, weak] : entries)
            if (owner == &runtime)
                if (auto system = weak.lock()) return *system;
        auto system = std::make_shared<TweenSystem>();
        runtime.AddPhaseHandler(FramePhase::Update, [system] { system->Tick(); });
        // The entry is weak, so this static list does not keep a system alive after its phase
        // handler is gone.
        entries.emplace_back(&runtime, system);
        return *system;
    }
    void Add(std::shared_ptr<Tween> tween) { _tweens.push_back(std::move(tween)); }
    // Counts instead of taking the size, because a killed tween stays listed until the next sweep.
    int ActiveCount() const {
        return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->IsActive(); }));
    }

private:
    // The runtime pointers serve as keys for comparison and are not dereferenced.
    static std::vector<std::pair<Runtime*, std::weak_ptr<TweenSystem>>>& Entries() {
        static std::vector<std::pair<Runtime*, std::weak_ptr<TweenSystem>>> entries;
        return entries;
    }
    void Tick() {
        const float scaled = Time::deltaTime();
        const float unscaled = Time::unscaledDeltaTime();
        // Tweens made during this pass start in the next frame.
        const std::size_t count = _tweens.size();
        // Walks by index because a callback that makes a tween may reallocate the list, which
        // would invalidate iterators.
        for (std::size_t i = 0; i < count; ++i) {
            // The list keeps the tween alive until the sweep below, even if a callback adds to it.
            Tween* tween = _tweens[i].get();
            // Caught per tween, so one throwing callback does not keep the rest from advancing;
            // the tween that threw stays listed unless it was killed.
            try {
                tween->Advance(scaled, unscaled);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a tween callback: ") + e.what());
            }
        }
        // Paused tweens, and completed ones with auto-kill off, stay listed and owned until
        // something kills them.
        std::erase_if(_tweens, [](const auto& t) { return !t->IsActive(); });
    }
    std::vector<std::shared_ptr<Tween>> _tweens;
};

namespace {

// A tween of a T reached through two functions, with `Lerp` blending start and end at the eased
// progress. An empty `alive` means the target never counts as gone.
template <class T, class Lerp>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Lerp lerp,
               std::function<bool()> alive = {})
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _lerp(lerp),
          _alive(std::move(alive)) {}

protected:
    // Needs no test of the target, as the base class checks TargetAlive before it calls this.
    void Startup() override { _start = _getter(); }
    void Apply(float t) override { _setter(_lerp(_start, _end, t)); }
    bool TargetAlive() const override { return !_alive || _alive(); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
    Lerp _lerp;
    std::function<bool()> _alive;
};

// Callers that pass lambdas must name T, which cannot be deduced from a lambda through
// std::function.
template <class T, class Lerp>
std::shared_ptr<Tween> Start(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Lerp lerp,
                             std::function<bool()> alive = {}) {
    auto tween = std::make_shared<ValueTween<T, Lerp>>(std::move(getter), std::move(setter), end, duration, lerp,
                                                       std::move(alive));
    // The list shares ownership, so the caller may drop the result. Advance first runs in a later
    // Tick, which leaves time to chain settings such as SetEase.
    TweenSystem::Current().Add(tween);
    return tween;
}

// From 2 to 10, half a loop with OutQuad gives t = 0.75 and so 2 + 8 * 0.75 = 8.
const auto kLerpFloat = [](float a, float b, float t) { return a + (b - a) * t; };
// Unclamped forms suffice because Evaluate already keeps t in [0, 1].
const auto kLerpVector = [](Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); };
const auto kSlerp = [](Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); };

// Reads the position afresh on each step and replaces one component, so a MoveX and a MoveY can
// run on the same target together.
std::shared_ptr<Tween> MoveAxis(Transform& target, int axis, float end, float duration) {
    Handle<Transform> handle(&target);
    return Start<float>(
        [handle, axis] {
            const Vector3 p = handle->position();
            return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        },
        [handle, axis](float v) {
            Transform* t = handle.get();
            // The target may go between the alive test and this call, for example in an OnStart
            // callback.
            if (!t) return;
            Vector3 p = t->position();
            (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
            t->SetPosition(p);
        },
        end, duration, kLerpFloat, [handle] { return static_cast<bool>(handle); });
}

} // namespace

std::shared_ptr<Tween> Tweens::Move(Transform& target, Vector3 endValue, float duration) {
    Handle<Transform> handle(&target);
    return Start<Vector3>([handle] { return handle->position(); },
                          [handle](Vector3 v) {
                              if (Transform* t = handle.get()) t->SetPosition(v);
                          },
                          endValue, duration, kLerpVector, [handle] { return static_cast<bool>(handle); });
}

std::shared_ptr<Tween> Tweens::MoveX(Transform& target, float endValue, float duration) { return MoveAxis(target, 0, endValue, duration); }
std::shared_ptr<Tween> Tweens::MoveY(Transform& target, float endValue, float duration) { return MoveAxis(target, 1, endValue, duration); }
std::shared_ptr<Tween> Tweens::MoveZ(Transform& target, float endValue, float duration) { return MoveAxis(target, 2, endValue, duration); }

// Blends orientations and not angles: from 0, an end of 270 degrees about one axis turns 90
// degrees the other way.
std::shared_ptr<Tween> Tweens::Rotate(Transform& target, Vector3 endValue, float duration) {
    Handle<Transform> handle(&target);
    return Start<Quaternion>([handle] { return handle->rotation(); },
                             [handle](Quaternion q) {
                                 if (Transform* t = handle.get()) t->SetRotation(q);
                             },
                             Quaternion::Euler(endValue), duration, kSlerp, [handle] { return static_cast<bool>(handle); });
}

// Passes no alive test, so whatever the two functions refer to must outlive the tween, or the
// tween must be killed first.
std::shared_ptr<Tween> Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                                  float duration) {
    return Start<float>(std::move(getter), std::move(setter), endValue, duration, kLerpFloat);
}

std::shared_ptr<Tween> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                                  float duration) {
    return Start<Vector3>(std::move(getter), std::move(setter), endValue, duration, kLerpVector);
}

// Also creates the runtime's system when there is none yet.
int Tweens::ActiveCount() { return TweenSystem::Current().ActiveCount(); }

} // namespace engine
