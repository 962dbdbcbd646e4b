/*
 * Keeps one list of lifecycle listeners and a handle to the engine component that serves them.
 * Registering makes sure the host exists before the object is added, and the engine's pause and
 * quit calls on that host then walk the list. The list lives apart from the component, so
 * registrations survive the loss of the host, and the next registration makes a new one.
 */
#include "Managers/Framework/ManagersBehaviour.h"

#include <algorithm>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace Torvask {
namespace {
struct HostState {
    engine::Handle<ManagersBehaviour> instance;
    std::vector<CallbackObject*> callbackObjects; // registration order, no duplicates
};

HostState& State() {
    static HostState state;
    return state;
}
} // namespace

engine::Handle<ManagersBehaviour> ManagersBehaviour::Instance() { return State().instance; }

void ManagersBehaviour::RegisterCallbackObject(CallbackObject* obj) {
    if (!obj) throw engine::ArgumentNullException("obj");
    createBehaviorIfNeed();
    auto& objects = State().callbackObjects;
    // Registering again keeps the object's first position, so a manager whose init runs twice
    // still gets each callback once.
    if (std::find(objects.begin(), objects.end(), obj) == objects.end()) objects.push_back(obj);
}

void ManagersBehaviour::UnRegisterCallbackObject(CallbackObject* obj) {
    auto& objects = State().callbackObjects;
    objects.erase(std::remove(objects.begin(), objects.end(), obj), objects.end());
}

std::vector<CallbackObject*> ManagersBehaviour::callbackObjects() { return State().callbackObjects; }

void ManagersBehaviour::Reset() {
    State().instance.Reset();
    State().callbackObjects.clear();
}

void ManagersBehaviour::createBehaviorIfNeed() {
    if (State().instance) return;
    auto* object = engine::SceneObject::Create("~ManagersBehavior");
    engine::Runtime::Current().DontDestroyOnLoad(*object);
    State().instance = object->AddComponent<ManagersBehaviour>();
}

void ManagersBehaviour::OnApplicationPause(bool pauseStatus) {
    for (CallbackObject* obj : callbackObjects()) engine::Debug::Log(obj->ToString());
    // Both loops walk copies, so a callback may register or unregister objects without
    // invalidating the iteration. An object added during OnPause is first called at the next
    // event, while one removed midway is still called in this round and must stay alive until it
    // ends.
    for (CallbackObject* obj : callbackObjects()) {
        if (pauseStatus) obj->OnPause();
        else obj->OnResume();
    }
}

void ManagersBehaviour::OnApplicationQuit() {
    for (CallbackObject* obj : callbackObjects()) obj->OnQuit();
}

} // namespace Torvask
