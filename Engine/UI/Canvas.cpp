#include "Engine/UI/Canvas.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/FieldVisitor.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
    auto& canvases = Registry();
    canvases.erase(std::find(canvases.begin(), canvases.end(), this));
}

const std::vector<Canvas*>& Canvas::all() noexcept { return Registry(); }

void Canvas::VisitFields(FieldVisitor& visitor) { Field(visitor, "sortingOrder", _sortingOrder); }

Rect Canvas::ScreenRect() {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

} // namespace engine
