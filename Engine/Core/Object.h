#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {
/// Shared between an object and every handle to it; `object` becomes null when the object is freed.
struct ObjectControl {
    Object* object = nullptr;
};
} // namespace detail

/// Base of scene objects and components: a name, an instance identifier and liveness for handles.
/// Objects are owned by the scene tree; everyone else holds `Handle`s.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique, non-zero identifier of this object for the whole run; never reused.
    int GetInstanceID() const noexcept { return _instanceId; }
    /// The object's name (a component answers its scene object's name).
    virtual const std::string& name() const { return _name; }
    /// Renames the object (a component renames its scene object).
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Whether Destroy has been called on this object (or an ancestor); it stays usable until freed.
    bool IsDestroyRequested() const noexcept { return _destroyRequested; }

    /// Marks `object` for destruction `delaySeconds` of scaled time from now; the frame loop frees it
    /// in the destruction phase of the frame in which the delay has passed. Null is ignored.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

    /// The liveness block shared with handles (game thread).
    const std::shared_ptr<detail::ObjectControl>& control() const noexcept { return _control; }

    /// Adds `hook`, run once when the object is freed (after OnDestroy and its destroy token);
    /// returns an id for RemoveFreeHook. Game thread.
    std::uint64_t AddFreeHook(std::function<void()> hook);
    /// Removes a hook added by AddFreeHook; unknown ids are ignored.
    void RemoveFreeHook(std::uint64_t id);

protected:
    explicit Object(std::string name);
    /// Runs and clears the free hooks (called by the frame loop just before the object is freed).
    void RunFreeHooks();

private:
    friend class Runtime;
    friend class BehaviourScheduler;
    friend class SceneObject;
    int _instanceId;
    std::string _name;
    bool _destroyRequested = false;
    std::shared_ptr<detail::ObjectControl> _control;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> _freeHooks;
    std::uint64_t _nextHookId = 1;
};

} // namespace engine
