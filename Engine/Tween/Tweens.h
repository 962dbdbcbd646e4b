#pragma once
#include <functional>
#include <memory>

#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Tween.h"

namespace engine {

class Transform;

/// Makes tweens and starts them (they play from the next update phase). Game thread.
struct Tweens {
    /// Moves `target`'s world position to `endValue` in `duration` seconds.
    static std::shared_ptr<Tween> Move(Transform& target, Vector3 endValue, float duration);
    /// Moves only the world x (MoveX), y (MoveY) or z (MoveZ) of `target` to `endValue`.
    static std::shared_ptr<Tween> MoveX(Transform& target, float endValue, float duration);
    static std::shared_ptr<Tween> MoveY(Transform& target, float endValue, float duration);
    static std::shared_ptr<Tween> MoveZ(Transform& target, float endValue, float duration);
    /// Turns `target`'s world rotation to the Euler angles `endValue` (degrees) by the shortest way.
    static std::shared_ptr<Tween> Rotate(Transform& target, Vector3 endValue, float duration);
    /// Animates a float through `getter` (read once, for the start value) and `setter`.
    static std::shared_ptr<Tween> To(std::function<float()> getter, std::function<void(float)> setter,
                                     float endValue, float duration);
    /// Animates a vector through `getter` and `setter`.
    static std::shared_ptr<Tween> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                     Vector3 endValue, float duration);
    /// Number of tweens the tween system of the current runtime runs (not killed).
    static int ActiveCount();
};

} // namespace engine
