/*
 * Carries work from other threads to the game thread. Dispatch finds the current dispatcher's
 * queue and RunOnGameThread uses its own; both run the action directly on the game thread and
 * otherwise append it for Update to run. The registered dispatcher is shared static state under
 * one lock, while each queue has a lock of its own.
 */
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"

#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace Torvask {
namespace {
struct Current {
    std::mutex lock; // guards both fields; never held while an action runs
    engine::Handle<MAXAdsModuleBehaviour> instance;
    MAXAdsModuleBehaviour* live = nullptr;
};

Current& current() {
    static Current state;
    return state;
}
} // namespace

MAXAdsModuleBehaviour::MAXAdsModuleBehaviour() : _queue(std::make_shared<Queue>()) {
    // The constructing thread counts as the game thread from here on, so the component must be
    // created there.
    _queue->gameThreadId = std::this_thread::get_id();
}

MAXAdsModuleBehaviour::~MAXAdsModuleBehaviour() { OnDestroy(); }

engine::Handle<MAXAdsModuleBehaviour> MAXAdsModuleBehaviour::Instance() {
    std::lock_guard lock(current().lock);
    return current().instance;
}

void MAXAdsModuleBehaviour::Initialize() {
    if (Instance()) return;
    auto* object = engine::SceneObject::Create("~MAXAdsModuleBehaviour");
    engine::Runtime::Current().DontDestroyOnLoad(*object);
    auto* behaviour = object->AddComponent<MAXAdsModuleBehaviour>();
    std::lock_guard lock(current().lock);
    current().instance = behaviour;
    current().live = behaviour;
}

void MAXAdsModuleBehaviour::Dispatch(std::function<void()> action) {
    std::shared_ptr<Queue> queue;
    MAXAdsModuleBehaviour* live;
    {
        std::lock_guard lock(current().lock);
        live = current().live;
        // Sharing ownership of the queue lets the append below finish even if the component is
        // destroyed once the lock is released.
        if (live) queue = live->_queue;
    }
    if (!queue) {
        engine::Debug::LogError("MAXAdsModuleBehaviour: no dispatcher exists; an SDK result for the game thread is dropped.");
        return;
    }
    if (std::this_thread::get_id() == queue->gameThreadId) action();
    else Append(*queue, std::move(action));
}

void MAXAdsModuleBehaviour::forget() {
    std::lock_guard lock(current().lock);
    current().instance.Reset();
    current().live = nullptr;
}

void MAXAdsModuleBehaviour::OnDestroy() {
    std::lock_guard lock(current().lock);
    // A dispatcher replaced after forget must not unregister its successor. The destructor calls
    // this again, which then changes nothing.
    if (current().live == this) current().live = nullptr;
}

void MAXAdsModuleBehaviour::Append(Queue& queue, std::function<void()> action) {
    std::lock_guard lock(queue.lock);
    queue.actionList.push_back(std::move(action));
}

void MAXAdsModuleBehaviour::RunOnGameThread(std::function<void()> action) {
    if (!action) throw engine::ArgumentNullException("action");
    if (std::this_thread::get_id() == _queue->gameThreadId) action();
    else Append(*_queue, std::move(action));
}

void MAXAdsModuleBehaviour::StartRoutineOnGameThread(Routine routine) {
    if (!routine) throw engine::ArgumentNullException("routine");
    engine::Handle<MAXAdsModuleBehaviour> self(this);
    RunOnGameThread([self, routine = std::move(routine)] {
        // The handle is resolved when the action runs, so a routine still queued when the
        // component goes away is not started.
        if (MAXAdsModuleBehaviour* owner = self.get()) routine().Forget(owner);
    });
}

void MAXAdsModuleBehaviour::Update() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(_queue->lock);
        if (_queue->actionList.empty()) return;
        // Taking the whole queue frees the lock before actions run; whatever other threads append
        // meanwhile waits for the next Update.
        batch.swap(_queue->actionList);
    }
    while (!batch.empty()) {
        auto action = std::move(batch.front());
        // An action leaves the batch before it runs, so a failing one is not retried: if A of A,
        // B, C throws and D was queued meanwhile, the queue becomes B, C, D.
        batch.pop_front();
        std::string error;
        try {
            action();
            continue;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        engine::Debug::LogError("MAXAdsModuleBehaviour: an action failed: " + error);
        // The actions behind it run next frame, ahead of those queued since.
        std::lock_guard lock(_queue->lock);
        _queue->actionList.insert(_queue->actionList.begin(), std::make_move_iterator(batch.begin()),
                                  std::make_move_iterator(batch.end()));
        return;
    }
}

} // namespace Torvask
