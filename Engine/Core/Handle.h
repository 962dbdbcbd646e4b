#pragma once
#include <concepts>
#include <memory>
#include <type_traits>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Object.h"

namespace engine {

/// A weak reference to an engine object (or to an interface a component implements): reads as
/// null once the object has been freed. Copyable, cheap; dereference on the game thread only.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// A handle to `object` (null gives an empty handle).
    template <class U>
        requires std::convertible_to<U*, T*> && std::derived_from<U, Object>
    Handle(U* object) : _ptr(object), _control(object ? object->control() : nullptr) {}
    /// A handle to `pointer`, an interface or part of `owner`, that lives as long as `owner`.
    Handle(T* pointer, const Object* owner)
        : _ptr(owner ? pointer : nullptr), _control(owner && pointer ? owner->control() : nullptr) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : _ptr(other._ptr), _control(other._control) {}

    /// The object, or null when the handle is empty or the object has been freed.
    T* get() const noexcept { return _control && _control->object ? _ptr : nullptr; }
    /// The object; throws InvalidOperationException when it is gone.
    T* operator->() const {
        T* p = get();
        if (!p) throw InvalidOperationException("The object of this handle has been destroyed or was never set.");
        return p;
    }
    /// The object; throws InvalidOperationException when it is gone.
    T& operator*() const { return *operator->(); }
    /// Whether the object is live.
    explicit operator bool() const noexcept { return get() != nullptr; }
    /// Whether the handle ever pointed at something (live or not).
    bool WasSet() const noexcept { return _ptr != nullptr; }
    /// Empties the handle.
    void Reset() noexcept {
        _ptr = nullptr;
        _control.reset();
    }

    template <class U>
    bool operator==(const Handle<U>& other) const noexcept { return get() == other.get(); }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    template <class U>
    bool operator==(const U* other) const noexcept { return get() == other; }

private:
    template <class U>
    friend class Handle;
    T* _ptr = nullptr;
    std::shared_ptr<detail::ObjectControl> _control;
};

/// Whether `handle` points at a live object (the system's "live" test).
template <class T>
bool IsAlive(const Handle<T>& handle) { return static_cast<bool>(handle); }

/// A handle to the object of `dynamic_cast<T*>(object)`, empty when the cast fails.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& handle) {
    U* p = handle.get();
    T* cast = dynamic_cast<T*>(p);
    if (!cast) return {};
    if constexpr (std::derived_from<T, Object>) return Handle<T>(cast);
    else return Handle<T>(cast, dynamic_cast<const Object*>(p));
}

} // namespace engine
