/*
 * Passes a curve key's four floats to a field visitor under their authored names.
 */
#include "Engine/Animation/Keyframe.h"

#include "Engine/Core/FieldVisitor.h"

namespace engine {

void Keyframe::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "time", time);
    Field(visitor, "value", value);
    Field(visitor, "inTangent", inTangent);
    Field(visitor, "outTangent", outTangent);
}

} // namespace engine
