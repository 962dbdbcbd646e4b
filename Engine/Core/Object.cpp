/*
 * Gives each object a unique id and a control block that tells handles whether it still lives. The
 * constructor points the block at the object and the destructor clears it, while handles may keep
 * the block itself for longer. Destroy frees nothing here; it passes the request to the current
 * Runtime.
 */
#include "Engine/Core/Object.h"

#include <atomic>

#include "Engine/Core/Runtime.h"

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object(std::string name)
    : _instanceId(g_nextInstanceId.fetch_add(1)), _name(std::move(name)),
      _control(std::make_shared<detail::ObjectControl>()) {
    _control->object = this;
}

Object::~Object() { _control->object = nullptr; }

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Runtime::Current().ScheduleDestroy(*object, delaySeconds);
}

std::uint64_t Object::AddFreeHook(std::function<void()> hook) {
    std::uint64_t id = _nextHookId++;
    _freeHooks.emplace_back(id, std::move(hook));
    return id;
}

void Object::RemoveFreeHook(std::uint64_t id) {
    for (auto it = _freeHooks.begin(); it != _freeHooks.end(); ++it) {
        if (it->first == id) {
            _freeHooks.erase(it);
            return;
        }
    }
}

void Object::RunFreeHooks() {
    // A hook may remove later hooks (a task ending removes its own); take them one at a time.
    while (!_freeHooks.empty()) {
        // Hooks run in the order they were added, and one added by a running hook still runs in
        // this loop.
        auto hook = std::move(_freeHooks.front().second);
        _freeHooks.erase(_freeHooks.begin());
        hook();
    }
}

} // namespace engine
