#pragma once

namespace engine {

class FieldVisitor;

/// One key of an AnimationCurve: a value at a time and the slopes on either side of it.
struct Keyframe {
    /// Time of the key (seconds, or whatever unit the curve's caller uses).
    float time = 0.0f;
    /// Value at `time`.
    float value = 0.0f;
    /// Slope (value per time unit) arriving at the key from the left.
    float inTangent = 0.0f;
    /// Slope (value per time unit) leaving the key to the right.
    float outTangent = 0.0f;

    /// Authored fields "time", "value", "inTangent", "outTangent".
    void VisitFields(FieldVisitor& visitor);
};

} // namespace engine
