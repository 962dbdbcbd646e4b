#pragma once
#include <cstddef>
#include <functional>

namespace engine {

/// The identity under which an animation player registers a state: any object's address (a
/// clip for clip states, a transition for timeline states, or a caller's own key object).
struct AnimationKey {
    AnimationKey() = default;
    /// The key of `object` (null gives the empty key).
    explicit AnimationKey(const void* object) : object(object) {}

    const void* object = nullptr;

    /// Whether the key names something.
    explicit operator bool() const noexcept { return object != nullptr; }
    bool operator==(const AnimationKey& other) const noexcept { return object == other.object; }
};

} // namespace engine

template <>
struct std::hash<engine::AnimationKey> {
    std::size_t operator()(const engine::AnimationKey& key) const noexcept { return std::hash<const void*>()(key.object); }
};
