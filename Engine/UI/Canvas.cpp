#include "Engine/UI/Canvas.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/FieldVisitor.h"

namespace engine {

void Canvas::VisitFields(FieldVisitor& visitor) { Field(visitor, "sortingOrder", _sortingOrder); }

Rect Canvas::ScreenRect() {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

} // namespace engine
