/*
 * Takes the light's direction from its object's transform and hands its five settings to a
 * visitor, each under a fixed field name.
 */
#include "Engine/Render/Light.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Transform.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

void Light::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "color", _color);
    Field(visitor, "intensity", _intensity);
    Field(visitor, "shadows", _shadows);
    Field(visitor, "shadowStrength", _shadowStrength);
    Field(visitor, "ambient", _ambient);
}

} // namespace engine
