/*
 * Visits the inherited graphic fields before the label's own, so colour and raycast target are
 * covered too.
 */
#include "Engine/UI/Text.h"

#include "Engine/Core/FieldVisitor.h"

namespace engine {

void Text::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    Field(visitor, "text", _text);
    Field(visitor, "fontSize", _fontSize);
    Field(visitor, "alignment", _alignment);
}

} // namespace engine
