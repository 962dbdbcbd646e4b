#pragma once
#include <vector>

#include "Engine/Animation/Keyframe.h"

namespace engine {

class FieldVisitor;

/// A float curve through keys with tangents: between two keys it is the cubic Hermite spline of
/// their values and tangents (k0.outTangent leaving k0, k1.inTangent arriving at k1); before the
/// first key it is the first key's value, after the last the last key's (clamped); without keys
/// it is 0. Keys are kept sorted by time. A value type; game thread or any thread.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through `keys` (sorted by time here).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// The straight line from (timeStart, valueStart) to (timeEnd, valueEnd), clamped outside.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// A curve of one value everywhere between the two times (and outside them).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const noexcept { return _keys; }
    /// Replaces the keys (sorted by time here).
    void SetKeys(std::vector<Keyframe> keys);
    /// Adds a key, keeping the order; returns its index.
    int AddKey(Keyframe key);
    /// Number of keys.
    int length() const noexcept { return static_cast<int>(_keys.size()); }

    /// The curve's value at `time` (see the class comment). NaN gives the first key's value.
    float Evaluate(float time) const;

    /// Authored field "keys": a list of keyframes.
    void VisitFields(FieldVisitor& visitor);

private:
    void Sort();
    std::vector<Keyframe> _keys;
};

} // namespace engine
