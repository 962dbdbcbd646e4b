/*
 * Ties a detached task's frame to an owner object with two callbacks that disarm each other: the
 * owner's free hook destroys the frame, and releaseOwner removes that hook when the frame ends
 * first.
 */
#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"

namespace engine {

template <class T>
void Task<T>::Forget(Object* owner) {
    if (!_handle) return;
    if (!owner || _handle.done()) {
        Forget();
        return;
    }
    auto handle = _handle;
    auto& promise = handle.promise();
    // When the owner is freed first, its free hook destroys the still-suspended frame.
    promise.ownerHook = owner->AddFreeHook([handle]() mutable {
        auto& p = handle.promise();
        // Dropped first, so that ending the frame cannot try to remove the hook now running.
        p.releaseOwner = nullptr;
        if (p.offGameThread.load()) {
            p.abandoned.store(true);
            return;
        }
        handle.destroy();
    });
    Handle<Object> ownerHandle(owner);
    std::uint64_t id = promise.ownerHook;
    promise.releaseOwner = [ownerHandle, id] {
        if (Object* o = ownerHandle.get()) o->RemoveFreeHook(id);
    };
    Forget();
}

} // namespace engine
