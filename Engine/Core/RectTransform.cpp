/*
 * Shows the five layout vectors to a visitor in a fixed order, each under its own member name.
 */
#include "Engine/Core/RectTransform.h"

#include "Engine/Core/FieldVisitor.h"

namespace engine {

void RectTransform::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "anchorMin", anchorMin);
    Field(visitor, "anchorMax", anchorMax);
    Field(visitor, "pivot", pivot);
    Field(visitor, "anchoredPosition", anchoredPosition);
    Field(visitor, "sizeDelta", sizeDelta);
}

} // namespace engine
